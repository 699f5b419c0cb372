// The library's own resources read back from the loaded module as the framework loads them: its
// smaller menu 635, its one accelerator (Alt+Enter for Full Screen), no context menu 138; and the
// text table of the library's build beside the program's.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "MenuOutline.h"
#include "OvitraLibrary.h"
#include "PlayerResources.h"
#include "PlayerTexts.h"

namespace {

// File, View and Control, with the View commands under the library's own ids; no Exit, no
// Playback menu, no disc options and no Help.
const char kLibraryMenu[] = "&File >\n"
                            "  &Open >\n"
                            "    &File... 636\n"
                            "    &URL... 637\n"
                            "  &Close 638\n"
                            "&View >\n"
                            "  &DV Playback Size >\n"
                            "    &Default 639\n"
                            "    &Full (720x480) 640\n"
                            "    &Half (360x240) 641\n"
                            "    &Quarter (180x120) 642\n"
                            "    D&C (88x60) 643\n"
                            "  -\n"
                            "  &Full Screen\tAlt+Enter 40011\n"
                            "  -\n"
                            "  Fit &Player To Video 40007\n"
                            "  Fit &Video To Player >\n"
                            "    &Maintain Aspect Ratio 40009\n"
                            "    &Stretch 40010\n"
                            "&Control >\n"
                            "  &Audio Effects 644\n"
                            "  &Video Effects 645\n"
                            "  -\n"
                            "  &Close Captioning 646\n"
                            "  -\n"
                            "  A&udio Decompressor... 647\n"
                            "  V&ideo Decompressor... 648\n"
                            "  &MPEG Splitter... 649\n"
                            "  -\n"
                            "  Audio &Renderer >\n"
                            "    &Default 700\n"
                            "  MI&DI Renderer >\n"
                            "    &Default 800\n";

TEST(OvitraResourcesTest, TheModuleHoldsItsOwnMenuAndNoContextMenu)
{
    OvitraLibrary library;
    ASSERT_NE(nullptr, library.Module());
    HMENU menu = ::LoadMenuA(library.Module(), MAKEINTRESOURCEA(IDR_MMPLAYER_MENU));
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ(kLibraryMenu, MenuOutline(menu));
    ::DestroyMenu(menu);
    EXPECT_EQ(nullptr, ::LoadMenuA(library.Module(), MAKEINTRESOURCEA(IDR_MMPLAYER_CONTEXT_MENU)));
}

TEST(OvitraResourcesTest, AltEnterIsTheOnlyAcceleratorAndGivesFullScreen)
{
    OvitraLibrary library;
    ASSERT_NE(nullptr, library.Module());
    HACCEL table = ::LoadAcceleratorsA(library.Module(), MAKEINTRESOURCEA(IDR_MMPLAYER_ACCELERATORS));
    ASSERT_NE(nullptr, table);
    const int count = ::CopyAcceleratorTableA(table, nullptr, 0);
    ASSERT_EQ(1, count);
    std::vector<ACCEL> entries(static_cast<size_t>(count));
    ASSERT_EQ(count, ::CopyAcceleratorTableA(table, entries.data(), count));
    EXPECT_EQ(FVIRTKEY | FALT, entries[0].fVirt & ~0x80);
    EXPECT_EQ(VK_RETURN, entries[0].key);
    EXPECT_EQ(ID_MMPLAYER_LIBRARY_FULL_SCREEN, entries[0].cmd);
    ::DestroyAcceleratorTable(table);
}

// The library's table is the program's without "Exit Full Screen" and "Can't play VCD or DVD.":
// it has neither the context menu nor discs.
TEST(OvitraResourcesTest, TheLibrarysTextsAreTheProgramsFirst24)
{
    const CVxStringDepository& library = PlayerTexts(MMPlayerBuild::Library);
    const CVxStringDepository& program = PlayerTexts(MMPlayerBuild::Program);
    EXPECT_EQ(24, library.GetCount());
    EXPECT_EQ(26, program.GetCount());
    for (int id = 0; id < 24; ++id)
    {
        CString text;
        ASSERT_TRUE(library.Lookup(id, text)) << id;
        EXPECT_STREQ(program.GetString(id), text) << id;
    }
    CString text;
    EXPECT_FALSE(library.Lookup(PlayerTextExitFullScreen, text));
    EXPECT_FALSE(library.Lookup(PlayerTextCannotPlayDisc, text));
    EXPECT_STREQ("Exit Full Screen", program.GetString(PlayerTextExitFullScreen));
    EXPECT_STREQ("Can't play VCD or DVD.", program.GetString(PlayerTextCannotPlayDisc));
    EXPECT_STREQ("Unknown", library.GetString(PlayerTextUnknown));
}

} // namespace
