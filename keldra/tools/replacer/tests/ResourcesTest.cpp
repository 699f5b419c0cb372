// The replacer's window resources as the program that links it carries them: the dialog's
// controls, the commands its menus, keys and tool bar reach, the tool bar's pictures and tips.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>

#include "KeldraReplacerResources.h"

namespace {

// Every command of the menu, reached through its pop-ups.
void CollectMenuCommands(HMENU menu, std::set<UINT>& commands)
{
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i)
    {
        // GetSubMenu gives null for an item that opens no pop-up, so only such items get as far as
        // the insert. A separator has the ID 0 and is left out, and a command that stands in
        // several pop-ups enters the set once.
        if (HMENU sub = GetSubMenu(menu, i))
            CollectMenuCommands(sub, commands);
        else if (GetMenuItemID(menu, i) != 0)
            commands.insert(GetMenuItemID(menu, i));
    }
}

// Loads the menu from the running program's own module. It is attached to no window, so nothing
// else would destroy it. A missing menu fails here with its ID and gives an empty set; a loop over
// that set then checks nothing, which makes this failure the one that tells.
std::set<UINT> MenuCommands(UINT id)
{
    std::set<UINT> commands;
    HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
    EXPECT_NE(menu, nullptr) << id;
    if (menu == nullptr)
        return commands;
    CollectMenuCommands(menu, commands);
    DestroyMenu(menu);
    return commands;
}

// The tool bar resource: version, image width and height, count, then the commands (0 for a
// separator).
struct ToolBarResource
{
    // Four WORDs leave no padding, so the structure is 8 bytes long and the command list starts
    // right behind it.
    WORD version;
    WORD width;
    WORD height;
    WORD count;
};

TEST(ReplacerResourcesTest, DialogCarriesEveryControlTheReplacerBinds)
{
    // No dialog procedure is passed, so what the test sees comes from the template alone, before
    // any code of the real dialog could add or change a control.
    HWND dialog =
        CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_MMAUDIOREPLACER), nullptr, nullptr, 0);
    ASSERT_NE(dialog, nullptr);
    const struct
    {
        int id;
        const char* className;
    } controls[] = {
        {IDC_MMAUDIOREPLACER_VOLUME, "msctls_trackbar32"}, {IDC_MMAUDIOREPLACER_MUTE, "Button"},
        {IDC_MMAUDIOREPLACER_TOOLBAR_PLACE, "Static"},     {IDC_MMAUDIOREPLACER_SEEK, "msctls_trackbar32"},
        {IDC_MMAUDIOREPLACER_VIDEO_AREA, "Static"},        {IDC_MMAUDIOREPLACER_ZOOM, "ComboBox"},
    };
    for (const auto& c : controls)
    {
        SCOPED_TRACE(c.id);
        HWND control = GetDlgItem(dialog, c.id);
        ASSERT_NE(control, nullptr);
        char name[64] = {};
        GetClassNameA(control, name, sizeof name);
        // Window class names are compared without regard to case, as Windows itself does.
        EXPECT_STRCASEEQ(name, c.className);
    }
    // The tool bar takes the placeholder's place; the placeholder itself is never seen.
    EXPECT_FALSE(GetWindowLongPtrA(GetDlgItem(dialog, IDC_MMAUDIOREPLACER_TOOLBAR_PLACE), GWL_STYLE) & WS_VISIBLE);
    // The call that creates the dialog takes no menu, so a menu found here was named by the
    // template.
    EXPECT_NE(GetMenu(dialog), nullptr);
    DestroyWindow(dialog);
}

TEST(ReplacerResourcesTest, MenuCarriesTheWholeCommandTableAndTheShortcutsAndContextMenuNoOther)
{
    const std::set<UINT> menu = MenuCommands(IDR_MMAUDIOREPLACER_MENU);
    const std::set<UINT> table = {
        ID_MMAUDIOREPLACER_RECORD,
        ID_MMAUDIOREPLACER_PLAY,
        ID_MMAUDIOREPLACER_PAUSE,
        ID_MMAUDIOREPLACER_STOP,
        ID_MMAUDIOREPLACER_GO_TO_START,
        ID_MMAUDIOREPLACER_REWIND,
        ID_MMAUDIOREPLACER_FORWARD,
        ID_MMAUDIOREPLACER_GO_TO_END,
        ID_MMAUDIOREPLACER_REPEAT,
        ID_MMAUDIOREPLACER_OPEN,
        ID_MMAUDIOREPLACER_CLOSE,
        ID_MMAUDIOREPLACER_CLOSE_CAPTIONING,
        ID_MMAUDIOREPLACER_AUDIO_DECOMPRESSOR,
        ID_MMAUDIOREPLACER_VIDEO_DECOMPRESSOR,
        ID_MMAUDIOREPLACER_FIT_WINDOW_TO_VIDEO,
        ID_MMAUDIOREPLACER_FIT_MAINTAIN_ASPECT,
        ID_MMAUDIOREPLACER_FIT_STRETCH,
        ID_MMAUDIOREPLACER_FULL_SCREEN,
        ID_MMAUDIOREPLACER_EXIT,
        ID_MMAUDIOREPLACER_SAVE,
        ID_MMAUDIOREPLACER_SETTINGS,
        ID_MMAUDIOREPLACER_SAVE_AS,
        ID_MMAUDIOREPLACER_HELP,
    };
    // Equality works both ways: a command missing from the menu fails, and so does a new menu
    // command that was not added to the table above. The shortcuts and the context menu below need
    // only be a subset.
    EXPECT_EQ(menu, table);

    for (UINT command : MenuCommands(IDR_MMAUDIOREPLACER_CONTEXT_MENU))
        EXPECT_TRUE(menu.count(command)) << command;

    HACCEL keys = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MMAUDIOREPLACER_ACCELERATORS));
    ASSERT_NE(keys, nullptr);
    ACCEL entries[32];
    // The copy stops at the 32 entries the array holds and returns the number copied. The loop
    // runs to that number, so it reads no entry that was not filled.
    const int count = CopyAcceleratorTableA(keys, entries, 32);
    EXPECT_EQ(count, 12);
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(menu.count(entries[i].cmd)) << entries[i].cmd;
    DestroyAcceleratorTable(keys);
}

TEST(ReplacerResourcesTest, ToolBarHasOnePictureAndOneTipPerButton)
{
    HMODULE module = GetModuleHandleA(nullptr);
    // The tool bar's layout and its picture share one ID and differ in resource type: 241 selects
    // the layout here, and LoadBitmapA further down finds the bitmap.
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(IDR_MMAUDIOREPLACER_TOOLBAR), MAKEINTRESOURCEA(241));
    ASSERT_NE(found, nullptr);
    const auto* bar = static_cast<const ToolBarResource*>(LockResource(LoadResource(module, found)));
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->version, 1);
    const WORD* commands = reinterpret_cast<const WORD*>(bar + 1);
    int buttons = 0;
    for (WORD i = 0; i < bar->count; ++i)
    {
        if (commands[i] == 0)
            continue;
        // Separators were skipped, so this counts real buttons only. The picture strip has no cell
        // for a separator, which is why its width is checked against this count and not against
        // bar->count.
        ++buttons;
        char text[128] = {};
        ASSERT_GT(LoadStringA(module, commands[i], text, sizeof text), 0) << commands[i];
        // The tip is the part behind the line break: "Long text\nTip" gives "Tip". A string
        // without a break fails the next check, and one that ends in the break fails the length
        // check.
        const char* tip = strchr(text, '\n');
        ASSERT_NE(tip, nullptr) << text;
        EXPECT_GT(strlen(tip + 1), 0u) << text;
    }
    EXPECT_EQ(buttons, 9);

    HBITMAP pictures = LoadBitmapA(module, MAKEINTRESOURCEA(IDR_MMAUDIOREPLACER_TOOLBAR));
    ASSERT_NE(pictures, nullptr);
    BITMAP info = {};
    GetObjectA(pictures, sizeof info, &info);
    // The buttons' pictures stand side by side in one row; with 9 buttons, a button width of 16
    // would call for a bitmap 144 pixels wide.
    EXPECT_EQ(info.bmWidth, bar->width * buttons);
    EXPECT_EQ(info.bmHeight, bar->height);
    DeleteObject(pictures);

    for (UINT mute : {IDB_MMAUDIOREPLACER_SOUND, IDB_MMAUDIOREPLACER_MUTED, IDB_MMAUDIOREPLACER_MUTE_PUSHED})
    {
        HBITMAP picture = LoadBitmapA(module, MAKEINTRESOURCEA(mute));
        ASSERT_NE(picture, nullptr) << mute;
        GetObjectA(picture, sizeof info, &info);
        EXPECT_EQ(info.bmWidth, 16);
        EXPECT_EQ(info.bmHeight, 15);
        DeleteObject(picture);
    }
}

} // namespace
