// The player's menu 635 from the resources, cut by the feature words the callers pass and by a
// few edge words. Each expected menu is worked out by hand from the pruning rules: "-" is a
// separator, a number a command, parentheses a popup with its items.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "CVxExceptionKinds.h"
#include "PlayerMenuPruning.h"
#include "PlayerResources.h"

namespace {

std::string Describe(HMENU menu)
{
    std::string text;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i)
    {
        if (!text.empty())
            text += ' ';
        MENUITEMINFOA info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU;
        GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
        if (info.hSubMenu)
            text += "(" + Describe(info.hSubMenu) + ")";
        else if (info.fType & MFT_SEPARATOR)
            text += "-";
        else
            text += std::to_string(info.wID);
    }
    return text;
}

const std::string kDvd = "(40046 40047 40048 40049 - 40050 40051)";
const std::string kPlayback = "(216 217 218 - 40039 - 219 220 221 222 - 225)";
const std::string kHelp = "57670";

struct Case
{
    DWORD features;
    std::string file;
    std::string view; // empty: no View popup
    std::string control;
};

TEST(PlayerMenuPruningTest, KeepsWhatTheFeatureWordAsksFor)
{
    const Case cases[] = {
        // Nothing asked: File holds only Exit, no View, Control only a separator and DVD Options.
        {0x0, "(1020)", "", "(- " + kDvd + ")"},
        // Full Screen alone, without separators.
        {0x80, "(1020)", "(1019)", "(- " + kDvd + ")"},
        // Full Screen, the separator below it and Fit Player To Video.
        {0x80 | 0x100, "(1020)", "(1019 - 1016)", "(- " + kDvd + ")"},
        // Worklist, main frame, report and wizard: no DV size, effects, captions or MIDI renderer.
        {0x10E3BF, "((636 637) 638 - 1020)", "(1019 - 1016 (1017 1018))", "(647 648 649 - (700) - " + kDvd + ")"},
        // Join dialog: no Open items, no Close, no effects.
        {0x30F3C7, "(1020)", "((639 640 641 642 643) - 1019 - 1016 (1017 1018))",
         "(646 - 647 648 649 - (700) (800) - " + kDvd + ")"},
        // The player library.
        {0x387, "(1020)", "(1019 - 1016 (1017 1018))", "(- " + kDvd + ")"},
        // Edge words: one Open item with Close; DV size without Full Screen; one effect with
        // captions, where the rules keep both separators that once framed the decompressors.
        {0x8 | 0x20, "((636) 638 - 1020)", "", "(- " + kDvd + ")"},
        {0x40, "(1020)", "((639 640 641 642 643))", "(- " + kDvd + ")"},
        {0x800 | 0x1000, "(1020)", "", "(645 - 646 - - " + kDvd + ")"},
    };
    for (const Case& c : cases)
    {
        HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MMPLAYER_MENU));
        ASSERT_NE(nullptr, menu);
        PrunePlayerMenu(menu, c.features);
        std::string expected = c.file + " ";
        if (!c.view.empty())
            expected += c.view + " ";
        expected += c.control + " " + kPlayback + " " + kHelp;
        EXPECT_EQ(expected, Describe(menu)) << std::hex << c.features;
        DestroyMenu(menu);
    }
}

TEST(PlayerMenuPruningTest, AMenuWithoutItsControlPopupIsAnInternalFault)
{
    EXPECT_THROW(PrunePlayerMenu(nullptr, 0), CVxInternalException);
    HMENU flat = CreateMenu();
    AppendMenuA(flat, MF_STRING, 1, "One");
    EXPECT_THROW(PrunePlayerMenu(flat, 0), CVxInternalException);
    DestroyMenu(flat);
}

} // namespace
