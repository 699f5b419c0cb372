// Bitmap menus as the system sees them: conversion of a popup, item sizes, the image column at a
// few probe pixels of a memory context, a real menu loop, update handlers, the customize steps
// and the reading of dropped items.
#include "BitmapMenuFixture.h"

namespace {

bool IsDark(COLORREF c)
{
    return GetRValue(c) + GetGValue(c) + GetBValue(c) < 200;
}

// What a timer saw of the popup while the system's menu loop ran.
struct LoopProbe
{
    int ticks = 0;
    bool hooksWhileOpen = false;
    RECT firstItem = {};
    COLORREF imagePixel = CLR_INVALID;
    HMENU menu = nullptr;
};
LoopProbe g_probe;

// First tick: select an item with the keyboard (the system tells the frame through
// WM_MENUSELECT). Second tick: look at the popup on screen and close it.
void CALLBACK ProbeMenuLoop(HWND, UINT, UINT_PTR, DWORD)
{
    HWND popup = ::FindWindowA("#32768", nullptr);
    if (!popup || !::IsWindowVisible(popup))
        return;
    if (g_probe.ticks++ == 0)
    {
        ::PostMessageA(popup, WM_KEYDOWN, VK_DOWN, 0x500001);
        return;
    }
    g_probe.hooksWhileOpen = CVxBitmapMenuOrganizer::AreHooksInstalled() != FALSE;
    if (::GetMenuItemRect(nullptr, g_probe.menu, 0, &g_probe.firstItem))
    {
        POINT image = {g_probe.firstItem.left + 2 + 8,
                       g_probe.firstItem.top + (g_probe.firstItem.bottom - g_probe.firstItem.top - 15) / 2 + 7};
        ::ScreenToClient(popup, &image);
        HDC dc = ::GetDC(popup);
        g_probe.imagePixel = ::GetPixel(dc, image.x, image.y);
        ::ReleaseDC(popup, dc);
    }
    ::EndMenu();
}

TEST_F(BitmapMenuTest, OpeningAPopupMakesItsItemsOwnerDrawn)
{
    CVxBitmapMenu* menu = Open(0);
    ASSERT_NE(nullptr, menu);
    HMENU file = Popup(0);
    ASSERT_EQ(6, ::GetMenuItemCount(file));
    for (int i = 0; i < 6; ++i)
    {
        MENUITEMINFOA info = Item(file, i);
        EXPECT_TRUE(info.fType & MFT_OWNERDRAW) << i;
        EXPECT_NE(0u, info.dwItemData) << i;
    }
    EXPECT_EQ("&Play\tCtrl+P", Text(file, 0));
    EXPECT_EQ("A menu item text of forty cha...", Text(file, 3));
    // The commands' own texts stay in the menu for when it is restored.
    char text[64] = "";
    ::GetMenuStringA(file, 3, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ("A menu item text of forty characters!!!", text);

    // Mnemonics run the item at once, in either case.
    for (char ch : {'s', 'S'})
        EXPECT_EQ(MAKELRESULT(1, MNC_EXECUTE),
                  frame.SendMessage(WM_MENUCHAR, MAKEWPARAM(ch, MF_POPUP), reinterpret_cast<LPARAM>(file)))
            << ch;
    EXPECT_EQ(0, frame.SendMessage(WM_MENUCHAR, MAKEWPARAM('x', MF_POPUP), reinterpret_cast<LPARAM>(file)));

    // The window (system) menu is left alone.
    HMENU system = ::GetSystemMenu(frame.m_hWnd, FALSE);
    ASSERT_NE(nullptr, system);
    frame.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(system), MAKELPARAM(0, TRUE));
    EXPECT_FALSE(Item(system, 0).fType & MFT_OWNERDRAW);
    EXPECT_EQ(nullptr, dynamic_cast<CVxBitmapMenu*>(CMenu::FromHandlePermanent(system)));

    // Restoring gives the plain items back.
    organizer.RestoreMenu(menu, TRUE);
    EXPECT_EQ(nullptr, CMenu::FromHandlePermanent(file));
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(Item(file, i).fType & MFT_OWNERDRAW) << i;
    EXPECT_EQ("&Play\tCtrl+P", Text(file, 0));
}

TEST_F(BitmapMenuTest, ItemSizesFollowTheWidestTextImageAndAccelerator)
{
    Open(0);
    HMENU file = Popup(0);
    int textHeight = TextExtent("A").cy;
    int widestLabel = 0;
    for (const char* label : {"Play", "Stop", "A menu item text of forty cha...", "Loop", "More"})
        widestLabel = std::max<int>(widestLabel, TextExtent(label).cx);
    // "Ctrl+P" and the "W" that stands in for a submenu's arrow compete for the accelerator column.
    int accelerator = std::max<int>(TextExtent("Ctrl+P").cx, TextExtent("W").cx);
    int width = 16 + 4 + 2 + widestLabel + accelerator + 2 + 3;
    // Each item is as high as its own image (the check mark for those without one) needs.
    int checkHeight = ::GetSystemMetrics(SM_CYMENUCHECK);
    for (int i : {0, 1, 3, 4, 5})
    {
        MEASUREITEMSTRUCT m = Measure(file, i);
        int image = i < 2 ? 15 : checkHeight;
        EXPECT_EQ(static_cast<UINT>(width), m.itemWidth) << i;
        EXPECT_EQ(static_cast<UINT>(std::max(textHeight + 4, image + 2 + 3)), m.itemHeight) << i;
    }
    EXPECT_EQ(8u, Measure(file, 2).itemHeight);

    // Without images and accelerators: the check mark's column and no accelerator part.
    Open(1);
    HMENU edit = Popup(1);
    int check = ::GetSystemMetrics(SM_CXMENUCHECK);
    widestLabel = 0;
    for (const char* label : {"Cut", "Copy", "Paste"})
        widestLabel = std::max<int>(widestLabel, TextExtent(label).cx);
    MEASUREITEMSTRUCT m = Measure(edit, 0);
    EXPECT_EQ(static_cast<UINT>(check + 4 + 2 + widestLabel + 3), m.itemWidth);
    EXPECT_EQ(static_cast<UINT>(std::max(textHeight + 4, checkHeight + 2 + 3)), m.itemHeight);
    // Separators of both menus measure by their own menu: each is as wide as it needs.
    EXPECT_EQ(8u, Measure(edit, 1).itemHeight);
}

TEST_F(BitmapMenuTest, ImageColumnShowsTheButtonImageOfTheCommand)
{
    Open(0);
    HMENU file = Popup(0);
    MEASUREITEMSTRUCT m = Measure(file, 0);
    const int w = static_cast<int>(m.itemWidth);
    const int h = static_cast<int>(m.itemHeight);
    const int top = (h - 15) / 2;
    const COLORREF menu = ::GetSysColor(COLOR_MENU);
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    struct Case
    {
        int position;
        UINT state;
        COLORREF image;    // at the middle of the image
        COLORREF corner;   // the image's transparent top-left pixel
        COLORREF textArea; // right of the text
    };
    const Case cases[] = {
        {0, 0, RGB(255, 0, 0), menu, menu},
        {1, 0, RGB(0, 255, 0), menu, menu},
        {0, ODS_SELECTED, RGB(255, 0, 0), menu, highlight},
        // Without a disabled image the normal one stands for a disabled command.
        {1, ODS_DISABLED | ODS_GRAYED, RGB(0, 255, 0), menu, menu},
    };
    for (const Case& c : cases)
    {
        ItemCanvas canvas(w, h);
        Draw(canvas, file, c.position, c.state);
        EXPECT_EQ(c.image, canvas.At(2 + 8, top + 7)) << c.position << " " << c.state;
        EXPECT_EQ(c.corner, canvas.At(2, top)) << c.position << " " << c.state;
        EXPECT_EQ(c.textArea, canvas.At(w - 2, h / 2)) << c.position << " " << c.state;
    }

    // The separator is an etched line across the middle.
    {
        ItemCanvas canvas(w, 8);
        Draw(canvas, file, 2, 0);
        EXPECT_EQ(::GetSysColor(COLOR_BTNSHADOW), canvas.At(w / 2, 3));
        EXPECT_EQ(::GetSysColor(COLOR_BTNHIGHLIGHT), canvas.At(w / 2, 4));
        EXPECT_EQ(RGB(0, 0, 0), canvas.At(w / 2, 1));
    }
}

TEST_F(BitmapMenuTest, CheckMarkOnlyForCheckedItemsWithoutImage)
{
    Open(0);
    HMENU file = Popup(0);
    MEASUREITEMSTRUCT m = Measure(file, 4);
    const int w = static_cast<int>(m.itemWidth);
    const int h = static_cast<int>(m.itemHeight);
    const int cx = ::GetSystemMetrics(SM_CXMENUCHECK);
    const int cy = ::GetSystemMetrics(SM_CYMENUCHECK);
    const int top = (h - cy) / 2;
    auto darkInCheckColumn = [&](const ItemCanvas& canvas) {
        int dark = 0;
        for (int y = top; y < top + cy; ++y)
            for (int x = 2; x < 2 + cx; ++x)
                dark += IsDark(canvas.At(x, y)) ? 1 : 0;
        return dark;
    };
    ItemCanvas unchecked(w, h);
    Draw(unchecked, file, 4, 0);
    EXPECT_EQ(0, darkInCheckColumn(unchecked));
    ItemCanvas checked(w, h);
    Draw(checked, file, 4, ODS_CHECKED);
    EXPECT_GT(darkInCheckColumn(checked), 3);
    // A checked item's button lies on a one-pixel checker of the menu and highlight colours.
    COLORREF a = checked.At(2 + cx / 2, top - 1);
    COLORREF b = checked.At(2 + cx / 2 + 1, top - 1);
    EXPECT_NE(a, b);
    EXPECT_TRUE((a == ::GetSysColor(COLOR_MENU) && b == ::GetSysColor(COLOR_BTNHIGHLIGHT)) ||
                (b == ::GetSysColor(COLOR_MENU) && a == ::GetSysColor(COLOR_BTNHIGHLIGHT)));
}

TEST_F(BitmapMenuTest, DisabledImageReplacesTheNormalOneForADisabledItem)
{
    // A disabled list of three yellow images.
    HIMAGELIST disabled = ::ImageList_Create(16, 15, ILC_COLOR24 | ILC_MASK, 3, 0);
    ASSERT_NE(nullptr, disabled);
    {
        ItemCanvas strip(48, 15);
        RECT all = {0, 0, 48, 15};
        HBRUSH yellow = ::CreateSolidBrush(RGB(255, 255, 0));
        ::FillRect(strip.dc(), &all, yellow);
        ::DeleteObject(yellow);
        HBITMAP picture = static_cast<HBITMAP>(::GetCurrentObject(strip.dc(), OBJ_BITMAP));
        HBITMAP stock = ::CreateCompatibleBitmap(strip.dc(), 1, 1);
        HGDIOBJ held = ::SelectObject(strip.dc(), stock);
        EXPECT_EQ(0, ::ImageList_AddMasked(disabled, picture, RGB(192, 192, 192)));
        ::SelectObject(strip.dc(), held);
        ::DeleteObject(stock);
    }
    bar.SendMessage(TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(disabled));
    ASSERT_TRUE(organizer.SetToolBarImages(&bar, FALSE));
    ASSERT_EQ(4, organizer.GetCommandImage(ID_TEST_STOP)->GetDisabledIndex()); // 3 normal images + 1

    Open(0);
    HMENU file = Popup(0);
    MEASUREITEMSTRUCT m = Measure(file, 1);
    const int top = (static_cast<int>(m.itemHeight) - 15) / 2;
    for (UINT state : {0u, static_cast<UINT>(ODS_DISABLED | ODS_GRAYED)})
    {
        ItemCanvas canvas(static_cast<int>(m.itemWidth), static_cast<int>(m.itemHeight));
        Draw(canvas, file, 1, state);
        EXPECT_EQ(state ? RGB(255, 255, 0) : RGB(0, 255, 0), canvas.At(2 + 8, top + 7)) << state;
    }
    bar.SendMessage(TB_SETDISABLEDIMAGELIST, 0, 0);
    ::ImageList_Destroy(disabled);
}

TEST_F(BitmapMenuTest, SystemMenuLoopMeasuresAndDrawsThroughTheOrganizer)
{
    HMENU file = Popup(0);
    g_probe = LoopProbe();
    g_probe.menu = file;
    UINT_PTR timer = ::SetTimer(nullptr, 0, 100, ProbeMenuLoop);
    ::TrackPopupMenu(file, TPM_LEFTALIGN | TPM_TOPALIGN, 120, 120, 0, frame.m_hWnd, nullptr);
    ::KillTimer(nullptr, timer);
    ASSERT_GE(g_probe.ticks, 2);
    // The hooks lived while the menu was open, and went with it.
    EXPECT_TRUE(g_probe.hooksWhileOpen);
    EXPECT_FALSE(CVxBitmapMenuOrganizer::AreHooksInstalled());
    EXPECT_NE(nullptr, dynamic_cast<CVxBitmapMenu*>(CMenu::FromHandlePermanent(file)));
    // The system took the organizer's height for the item and showed the command's image.
    EXPECT_EQ(static_cast<LONG>(Measure(file, 0).itemHeight), g_probe.firstItem.bottom - g_probe.firstItem.top);
    EXPECT_EQ(RGB(255, 0, 0), g_probe.imagePixel);
}

TEST_F(BitmapMenuTest, CustomizeStepsNotifyTheTargetWhichMayTakeThemOver)
{
    HMENU edit = Popup(1);
    CVxBitmapMenu* menu = Open(1);
    ASSERT_NE(nullptr, menu);
    // Without a window showing the menu a new selection is only stored.
    EXPECT_EQ(-1, menu->SetSelectedItem(2));
    EXPECT_TRUE(frame.actions.empty());

    // The target answers: the step is its own.
    frame.answer = 1;
    menu->OnCustomizeDelete();
    EXPECT_EQ((std::vector<int>{CVxBitmapMenu::CustomizeDelete}), frame.actions);
    EXPECT_EQ(5, ::GetMenuItemCount(edit));

    // The target leaves the steps to the menu.
    frame.answer = 0;
    frame.actions.clear();
    menu->OnCustomizeDelete(); // Copy
    EXPECT_EQ((std::vector<UINT>{ID_TEST_CUT, 0, 0, ID_TEST_PASTE}), Ids(edit));
    EXPECT_EQ(-1, menu->GetSelectedItem());
    menu->SetSelectedItem(3);
    menu->OnCustomizeSeparatorBefore(); // before Paste, which stays selected one further down
    EXPECT_EQ((std::vector<UINT>{ID_TEST_CUT, 0, 0, 0, ID_TEST_PASTE}), Ids(edit));
    EXPECT_EQ(4, menu->GetSelectedItem());
    menu->SetSelectedItem(0);
    menu->OnCustomizeSeparatorAfter();
    EXPECT_EQ((std::vector<UINT>{ID_TEST_CUT, 0, 0, 0, 0, ID_TEST_PASTE}), Ids(edit));
    menu->OnCustomizeRecentlyUsed();
    EXPECT_TRUE(organizer.IsHiddenCommand(ID_TEST_CUT));
    menu->OnCustomizeRecentlyUsed();
    EXPECT_FALSE(organizer.IsHiddenCommand(ID_TEST_CUT));
    menu->OnCustomizeAppearance();
    EXPECT_EQ((std::vector<int>{CVxBitmapMenu::CustomizeDelete, CVxBitmapMenu::CustomizeSeparatorBefore,
                                CVxBitmapMenu::CustomizeSeparatorAfter, CVxBitmapMenu::CustomizeRecentlyUsed,
                                CVxBitmapMenu::CustomizeRecentlyUsed, CVxBitmapMenu::CustomizeAppearance}),
              frame.actions);
    // Every item the steps added is owner-drawn like the rest.
    for (int i = 0; i < ::GetMenuItemCount(edit); ++i)
        EXPECT_TRUE(Item(edit, i).fType & MFT_OWNERDRAW) << i;

    // The insertion mark is told about when it moves, and only then.
    frame.actions.clear();
    EXPECT_EQ(-1, menu->SetInsertMark(2));
    EXPECT_EQ(2, menu->SetInsertMark(2));
    EXPECT_EQ((std::vector<int>{CVxBitmapMenu::InsertMarkChanged}), frame.actions);
}

TEST_F(BitmapMenuTest, InsertionMarkAfterTheLastItemIsDrawnBelowIt)
{
    HMENU edit = Popup(1);
    CVxBitmapMenu* menu = Open(1);
    const int last = ::GetMenuItemCount(edit) - 1;
    MEASUREITEMSTRUCT m = Measure(edit, last);
    const int w = static_cast<int>(m.itemWidth);
    const int h = static_cast<int>(m.itemHeight);
    const COLORREF menuColour = ::GetSysColor(COLOR_MENU);
    struct Case
    {
        int mark;
        int position;
        POINT probe;
        bool marked;
    };
    const Case cases[] = {
        {-1, last, {w / 2, h - 2}, false},
        {last + 1, last, {2, h - 2}, true}, // after the last item: along its bottom
        {0, 0, {w / 2, 0}, true},           // before the first item: along its top
        {-1, 0, {w / 2, 0}, false},
    };
    for (const Case& c : cases)
    {
        menu->SetInsertMark(c.mark);
        ItemCanvas canvas(w, h);
        Draw(canvas, edit, c.position, 0);
        EXPECT_EQ(c.marked ? RGB(0, 0, 0) : menuColour, canvas.At(c.probe.x, c.probe.y)) << c.mark;
    }
}

// One dropped item record: id, text, five skipped bytes, continuation.
void PutRecord(std::vector<BYTE>& stream, int id, const char* text, int continuation)
{
    for (int shift = 0; shift < 32; shift += 8)
        stream.push_back(static_cast<BYTE>(static_cast<unsigned>(id) >> shift));
    stream.insert(stream.end(), text, text + lstrlenA(text) + 1);
    stream.insert(stream.end(), 5, 0);
    for (int shift = 0; shift < 32; shift += 8)
        stream.push_back(static_cast<BYTE>(static_cast<unsigned>(continuation) >> shift));
}

TEST_F(BitmapMenuTest, DroppedItemsGoInAsBitmapMenuItems)
{
    HMENU edit = Popup(1);
    CVxBitmapMenu* menu = Open(1);
    std::vector<BYTE> stream;
    PutRecord(stream, ID_TEST_PLAY, "", 1); // its text from the command's string, after the newline
    PutRecord(stream, 0, "", 1);
    PutRecord(stream, -1, "Sub", 1);
    PutRecord(stream, ID_TEST_OPEN, "Open it", 2);
    PutRecord(stream, ID_TEST_STOP, "Halt", 0);
    const BYTE* cursor = stream.data();
    ASSERT_TRUE(menu->InsertItems(&cursor, stream.data() + stream.size(), edit, 1));
    EXPECT_EQ(stream.data() + stream.size(), cursor);
    EXPECT_EQ((std::vector<UINT>{ID_TEST_CUT, ID_TEST_PLAY, 0, static_cast<UINT>(-1), ID_TEST_STOP, 0, ID_TEST_COPY, 0,
                                 ID_TEST_PASTE}),
              Ids(edit));
    EXPECT_EQ("Play", Text(edit, 1));
    EXPECT_EQ("Halt", Text(edit, 4));
    HMENU sub = ::GetSubMenu(edit, 3);
    ASSERT_NE(nullptr, sub);
    EXPECT_EQ((std::vector<UINT>{ID_TEST_OPEN}), Ids(sub));
    EXPECT_EQ("Open it", Text(sub, 0));
    for (HMENU level : {edit, sub})
        for (int i = 0; i < ::GetMenuItemCount(level); ++i)
            EXPECT_TRUE(Item(level, i).fType & MFT_OWNERDRAW) << i;

    // A stream cut inside a record: what came whole goes in, nothing is read past the end.
    std::vector<BYTE> cut;
    PutRecord(cut, ID_TEST_NEW, "New", 1);
    PutRecord(cut, ID_TEST_LONG, "Never read whole", 0);
    cut.resize(cut.size() - 6);
    cursor = cut.data();
    EXPECT_FALSE(menu->InsertItems(&cursor, cut.data() + cut.size(), edit, 0));
    EXPECT_LE(cursor, cut.data() + cut.size());
    EXPECT_EQ(ID_TEST_NEW, ::GetMenuItemID(edit, 0));
    EXPECT_EQ(10, ::GetMenuItemCount(edit));
}

TEST_F(BitmapMenuTest, UpdateHandlersReachTheOwnerDrawnItems)
{
    HMENU file = Popup(0);
    Open(0);
    frame.loopEnabled = FALSE;
    frame.loopText = "&Repeat the whole recording once more from the start";
    Open(0);
    MENUITEMINFOA loop = Item(file, 4);
    EXPECT_TRUE(loop.fType & MFT_OWNERDRAW);
    EXPECT_TRUE(::GetMenuState(file, 4, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_EQ("&Repeat the whole recording o...", Text(file, 4));
    // The new text counts for the width and the mnemonic.
    EXPECT_EQ(MAKELRESULT(4, MNC_EXECUTE),
              frame.SendMessage(WM_MENUCHAR, MAKEWPARAM('r', MF_POPUP), reinterpret_cast<LPARAM>(file)));
    EXPECT_EQ(0, frame.SendMessage(WM_MENUCHAR, MAKEWPARAM('l', MF_POPUP), reinterpret_cast<LPARAM>(file)));
    int widestLabel = 0;
    for (const char* label : {"A menu item text of forty cha...", "Repeat the whole recording o..."})
        widestLabel = std::max<int>(widestLabel, TextExtent(label).cx);
    int accelerator = std::max<int>(TextExtent("Ctrl+P").cx, TextExtent("W").cx);
    EXPECT_EQ(static_cast<UINT>(16 + 4 + 2 + widestLabel + accelerator + 2 + 3), Measure(file, 1).itemWidth);

    // Hit testing walks the measured heights.
    CVxBitmapMenu* menu = dynamic_cast<CVxBitmapMenu*>(CMenu::FromHandlePermanent(file));
    ASSERT_NE(nullptr, menu);
    const LONG first = static_cast<LONG>(Measure(file, 0).itemHeight);
    BOOL before = FALSE;
    EXPECT_EQ(0, menu->HitTestItem(POINT{5, 1}, &before));
    EXPECT_TRUE(before);
    EXPECT_EQ(1, menu->HitTestItem(POINT{5, first + 1}, &before));
    EXPECT_EQ(2, menu->HitTestItem(POINT{5, 2 * first + 7}, &before)); // the separator's lower half
    EXPECT_FALSE(before);
    EXPECT_EQ(-1, menu->HitTestItem(POINT{5, 1000}));
}

TEST_F(BitmapMenuTest, WrapperOfADestroyedPopupGoesWhenTheNextOneOpens)
{
    HMENU context = ::CreatePopupMenu();
    ::AppendMenuA(context, MF_STRING, ID_TEST_PLAY, "&Play");
    frame.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(context), 0);
    ASSERT_NE(nullptr, dynamic_cast<CVxBitmapMenu*>(CMenu::FromHandlePermanent(context)));
    ::DestroyMenu(context);
    Open(0);
    EXPECT_EQ(nullptr, CMenu::FromHandlePermanent(context));
}

} // namespace
