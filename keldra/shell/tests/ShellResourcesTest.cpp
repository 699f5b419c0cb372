// The program's resources as the frame loads them: every tool bar's buttons match its normal and
// disabled pictures, the menus and accelerators carry the commands, and every icon, the drawing
// cursors and the splash picture load.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "KeldraShellResources.h"

namespace {

// The tool-bar resource's command ids (0 a separator).
std::vector<WORD> BarButtons(UINT id)
{
    HRSRC info = FindResourceA(nullptr, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(241));
    if (!info)
        return {};
    const WORD* data = static_cast<const WORD*>(LockResource(LoadResource(nullptr, info)));
    // Four words precede the ids: a leading 1, the button width and height, and the number of
    // entries, separators included. Another size gives an empty list, just as an absent resource
    // does, so the caller's check for emptiness covers both.
    if (data[0] != 1 || data[1] != 16 || data[2] != 15)
        return {};
    return std::vector<WORD>(data + 4, data + 4 + data[3]);
}

// Gives {0, 0} when the bitmap doesn't load, leaving bitsPerPixel as the caller set it.
// LR_CREATEDIBSECTION keeps the resource's own colour depth; without it the bitmap would be
// converted to the display's, and the depth checks would depend on the machine.
SIZE BitmapSize(UINT id, WORD* bitsPerPixel = nullptr)
{
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bitmap)
        return {0, 0};
    BITMAP info = {};
    GetObjectA(bitmap, sizeof info, &info);
    DeleteObject(bitmap);
    if (bitsPerPixel)
        *bitsPerPixel = info.bmBitsPixel;
    return {info.bmWidth, info.bmHeight};
}

TEST(ShellResourcesTest, ToolBarsMatchTheirPictures)
{
    // An empty button list means the ids aren't compared; that bar must still have buttons and
    // pictures of the right size.
    const struct
    {
        UINT bar;
        UINT disabled;
        std::vector<WORD> buttons;
    } cases[] = {
        {146, 147, {32888, 0, 32858, 0, 32918, 32919, 32942, 0, 32835, 57669}},
        {159, 160, {32930, 32931, 0, 32949, 32950, 32955, 32954}},
        {148, 150, {32828, 32831, 32829, 32830, 32886, 0, 32935}},
        {152, 154, {32821, 32873, 32874, 32823, 0, 32940, 0, 32934}},
        {155, 156, {}},
        {7717, 7718, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bar);
        std::vector<WORD> buttons = BarButtons(c.bar);
        ASSERT_FALSE(buttons.empty());
        if (!c.buttons.empty())
        {
            EXPECT_EQ(c.buttons, buttons);
        }
        LONG images = 0;
        // Separators have no picture, so only nonzero ids count: bar 146 has ten entries, three of
        // them 0, so its picture must be 7 * 16 = 112 pixels wide.
        for (WORD id : buttons)
            images += id != 0;
        WORD bits = 0;
        SIZE normal = BitmapSize(c.bar, &bits);
        SIZE disabled = BitmapSize(c.disabled);
        EXPECT_EQ(16 * images, normal.cx);
        EXPECT_EQ(15, normal.cy);
        EXPECT_EQ(24, bits);
        EXPECT_EQ(normal.cx, disabled.cx);
        EXPECT_EQ(normal.cy, disabled.cy);
    }
}

// The command ids of a menu and its pop-ups, depth first; pop-ups count as -1, separators as 0.
void Collect(HMENU menu, std::vector<int>& ids)
{
    // GetMenuItemCount gives -1 for a null menu, so the loop doesn't run and the list stays as it
    // was.
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
    {
        // Pop-ups have to be told apart first, because GetMenuItemID has no command id to give for
        // them.
        if (HMENU popup = GetSubMenu(menu, i))
        {
            ids.push_back(-1);
            Collect(popup, ids);
        }
        else
        {
            ids.push_back(static_cast<int>(GetMenuItemID(menu, i)));
        }
    }
}

TEST(ShellResourcesTest, MenusAndAcceleratorsCarryTheCommands)
{
    HMENU main = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(128));
    ASSERT_TRUE(main);
    EXPECT_EQ(7, GetMenuItemCount(main));
    std::vector<int> ids;
    Collect(GetSubMenu(main, 6), ids);
    EXPECT_EQ((std::vector<int>{57667, 57669, 32836, 0, 32835, 0, 32834}), ids);
    ids.clear();
    Collect(GetSubMenu(main, 5), ids);
    EXPECT_EQ((std::vector<int>{32918, 0, 32919, 0, 32942}), ids);
    // Destroying the bar destroys its pop-ups too, so those from GetSubMenu need no call of their
    // own.
    DestroyMenu(main);

    HMENU tray = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(153));
    ASSERT_TRUE(tray);
    ids.clear();
    Collect(tray, ids);
    EXPECT_EQ((std::vector<int>{-1, 32828, 32831, 32829, 32830, 32886, 0, 57665}), ids);
    DestroyMenu(tray);

    HACCEL table = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(128));
    ASSERT_TRUE(table);
    // Room for more entries than expected lets an extra accelerator raise the count instead of
    // being cut off unseen.
    ACCEL entries[16] = {};
    int count = CopyAcceleratorTableA(table, entries, 16);
    const struct
    {
        BYTE flags;
        WORD key;
        WORD cmd;
    } expected[] = {{FVIRTKEY | FCONTROL, 'N', 32930},          {FVIRTKEY | FCONTROL, 'D', 32931},
                    {FVIRTKEY | FCONTROL, 'I', 32855},          {FVIRTKEY | FCONTROL, 'P', 32924},
                    {FVIRTKEY | FCONTROL | FSHIFT, 'P', 32925}, {FVIRTKEY, VK_F1, 57667},
                    {FVIRTKEY | FSHIFT, VK_F1, 57669}};
    // Stops the test on a different count, so the loop can't read past the end of the expected
    // table.
    ASSERT_EQ(7, count);
    for (int i = 0; i < count; ++i)
    {
        SCOPED_TRACE(i);
        // In an accelerator resource 0x80 marks the last entry; it's no modifier key, so it is
        // masked out before comparing.
        EXPECT_EQ(expected[i].flags, entries[i].fVirt & ~0x80);
        EXPECT_EQ(expected[i].key, entries[i].key);
        EXPECT_EQ(expected[i].cmd, entries[i].cmd);
    }
}

TEST(ShellResourcesTest, IconsAndSplashLoad)
{
    const UINT icons[] = {128, 136, 137,  138,  139,  140,  141,  142,  143, 238,
                          239, 241, 6101, 6102, 6103, 6104, 6105, 6106, 6107};
    for (UINT id : icons)
    {
        // LoadImageA scales the nearest picture when the exact size is absent, so this proves that
        // the icon loads at both sizes, not that it holds a picture for each.
        for (int size : {16, 32})
        {
            HICON icon = static_cast<HICON>(
                LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, 0));
            EXPECT_TRUE(icon) << id << " at " << size;
            if (icon)
                DestroyIcon(icon);
        }
    }
    WORD bits = 0;
    SIZE splash = BitmapSize(161, &bits);
    EXPECT_GT(splash.cx, 0);
    EXPECT_EQ(8, bits);
}

TEST(ShellResourcesTest, TheDrawingCursorsLoadEachWithItsOwnHotSpot)
{
    std::vector<std::pair<DWORD, DWORD>> hotSpots;
    // The loop relies on the cursor ids being consecutive from the pen to the arrow.
    for (UINT id = IDC_KELDRA_PAD_PEN; id <= IDC_KELDRA_PAD_ARROW; ++id)
    {
        SCOPED_TRACE(id);
        HCURSOR cursor = static_cast<HCURSOR>(
            LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
        ASSERT_TRUE(cursor);
        ICONINFO info = {};
        ASSERT_TRUE(GetIconInfo(cursor, &info));
        EXPECT_FALSE(info.fIcon);
        const std::pair<DWORD, DWORD> hotSpot(info.xHotspot, info.yHotspot);
        // Each cursor is compared with those before it, which covers every pair once; two with the
        // same hot spot fail here.
        for (const auto& other : hotSpots)
            EXPECT_NE(other, hotSpot) << "the pad's cursors look alike";
        hotSpots.push_back(hotSpot);
        // GetIconInfo creates new bitmaps that the caller must delete; the colour one is null for
        // a black-and-white cursor.
        if (info.hbmMask)
            DeleteObject(info.hbmMask);
        if (info.hbmColor)
            DeleteObject(info.hbmColor);
        DestroyCursor(cursor);
    }
}

} // namespace
