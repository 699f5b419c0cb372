// The bitmap menu organizer: hiding by recently-used mode behind the expand item, expanding by
// message, mouse, keyboard and from the menu bar, the tool-bar image lists, the hidden items in an
// archive, and attaching to a frame.
#include "BitmapMenuFixture.h"

#include "CArchive.h"
#include "CArchiveException.h"
#include "CMemFile.h"

namespace {

class BitmapMenuOrganizerTest : public BitmapMenuTest
{
};

// A click on the last item of an open menu, as the user's mouse gives it.
void ClickLastItem(HMENU menu)
{
    RECT item = {};
    ::GetMenuItemRect(nullptr, menu, static_cast<UINT>(::GetMenuItemCount(menu) - 1), &item);
    ::SetCursorPos((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    INPUT clicks[2] = {};
    clicks[0].type = INPUT_MOUSE;
    clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    clicks[1].type = INPUT_MOUSE;
    clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, clicks, sizeof(INPUT));
}

// A click on the expand item of a tracked popup, as the user's mouse gives it.
struct ExpandProbe
{
    int ticks = 0;
    HMENU menu = nullptr;
    bool byKeyboard = false; // Return on the highlighted expand item instead of a click
    bool hooksBeforeClick = false;
    int itemsBeforeClick = 0;
};
ExpandProbe g_expand;

void CALLBACK ClickExpandItem(HWND, UINT, UINT_PTR, DWORD)
{
    HWND popup = ::FindWindowA("#32768", nullptr);
    const int tick = g_expand.ticks++;
    if (tick > 10 || !popup || !::IsWindowVisible(popup))
    {
        ::EndMenu(); // the click did not end the menu: give up
        return;
    }
    // Arrow keys up to the expand item (the system tells the frame of each selection).
    const UINT last = static_cast<UINT>(::GetMenuItemCount(g_expand.menu) - 1);
    if (tick == 0 || (g_expand.byKeyboard && !(::GetMenuState(g_expand.menu, last, MF_BYPOSITION) & MF_HILITE)))
    {
        ::PostMessageA(popup, WM_KEYDOWN, VK_UP, 0x480001);
        return;
    }
    if (g_expand.itemsBeforeClick != 0)
        return;
    g_expand.hooksBeforeClick = CVxBitmapMenuOrganizer::AreHooksInstalled() != FALSE;
    g_expand.itemsBeforeClick = ::GetMenuItemCount(g_expand.menu);
    if (!g_expand.byKeyboard)
    {
        ClickLastItem(g_expand.menu);
        return;
    }
    INPUT keys[2] = {};
    keys[0].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = VK_RETURN;
    keys[1].type = INPUT_KEYBOARD;
    keys[1].ki.wVk = VK_RETURN;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, keys, sizeof(INPUT));
}

// The menu bar's loop: the Edit popup opens hidden items behind the expand item; a click on it
// closes the popup and the organizer opens it again in full.
struct MenuBarProbe
{
    int ticks = 0;
    int clicks = 0;
    HMENU menu = nullptr;
    std::vector<int> counts; // the Edit popup's item count at each tick it was open
};
MenuBarProbe g_bar;

void CALLBACK ExpandFromTheMenuBar(HWND, UINT, UINT_PTR, DWORD)
{
    HWND popup = ::FindWindowA("#32768", nullptr);
    const int tick = g_bar.ticks++;
    if (tick > 12)
    {
        ::EndMenu();
        return;
    }
    if (!popup || !::IsWindowVisible(popup))
        return;
    g_bar.counts.push_back(::GetMenuItemCount(g_bar.menu));
    const int last = ::GetMenuItemCount(g_bar.menu) - 1;
    if (g_bar.clicks == 0 && ::GetMenuItemID(g_bar.menu, last) == CVxBitmapMenu::ExpandItemId)
    {
        ++g_bar.clicks;
        ClickLastItem(g_bar.menu);
    }
    else if (g_bar.clicks == 1 && g_bar.counts.back() == 5)
        ::EndMenu();
}

TEST_F(BitmapMenuOrganizerTest, HiddenItemsWaitBehindTheExpandItem)
{
    HMENU edit = Popup(1);
    const std::vector<UINT> full = {ID_TEST_CUT, 0, ID_TEST_COPY, 0, ID_TEST_PASTE};
    struct Case
    {
        std::vector<UINT> hidden;
        std::vector<UINT> shown;
    };
    const Case cases[] = {
        // No separator at the top, and none twice in a row because of hidden items.
        {{ID_TEST_COPY}, {ID_TEST_CUT, 0, ID_TEST_PASTE, kExpand}},
        {{ID_TEST_CUT}, {ID_TEST_COPY, 0, ID_TEST_PASTE, kExpand}},
        {{ID_TEST_PASTE}, {ID_TEST_CUT, 0, ID_TEST_COPY, 0, kExpand}},
        {{ID_TEST_CUT, ID_TEST_COPY, ID_TEST_PASTE}, {kExpand}},
        {{}, full},
    };
    for (const Case& c : cases)
    {
        for (UINT id : c.hidden)
            EXPECT_TRUE(organizer.HideCommand(id));
        CVxBitmapMenu* menu = Open(1);
        ASSERT_NE(nullptr, menu);
        EXPECT_EQ(c.shown, Ids(edit)) << c.hidden.size();
        MENUITEMINFOA last = Item(edit, ::GetMenuItemCount(edit) - 1);
        EXPECT_TRUE(last.fType & MFT_OWNERDRAW);
        EXPECT_NE(0u, Measure(edit, ::GetMenuItemCount(edit) - 1).itemWidth);
        organizer.RestoreMenu(menu, TRUE);
        EXPECT_EQ(full, Ids(edit));
        EXPECT_EQ("&Copy", Text(edit, 2));
        for (UINT id : c.hidden)
            EXPECT_TRUE(organizer.ShowCommand(id));
    }
    EXPECT_FALSE(organizer.HideCommand(0));
}

TEST_F(BitmapMenuOrganizerTest, HiddenSubmenuComesBackWhole)
{
    HMENU file = Popup(0);
    ASSERT_TRUE(organizer.HidePopup(::GetSubMenu(file, 5)));
    CVxBitmapMenu* menu = Open(0);
    EXPECT_EQ((std::vector<UINT>{ID_TEST_PLAY, ID_TEST_STOP, 0, ID_TEST_LONG, ID_TEST_LOOP, kExpand}), Ids(file));
    organizer.RestoreMenu(menu, TRUE);
    ASSERT_EQ(6, ::GetMenuItemCount(file));
    HMENU more = ::GetSubMenu(file, 5);
    ASSERT_NE(nullptr, more);
    EXPECT_EQ("&More", Text(file, 5));
    EXPECT_EQ((std::vector<UINT>{ID_TEST_OPEN}), Ids(more));
    // The submenu that came back is still the hidden one.
    EXPECT_TRUE(organizer.IsHiddenPopup(more));
}

TEST_F(BitmapMenuOrganizerTest, ExpandShowsEverythingUntilTheMenuLoopEnds)
{
    HMENU edit = Popup(1);
    ASSERT_TRUE(organizer.HideCommand(ID_TEST_COPY));
    frame.SendMessage(WM_ENTERMENULOOP, FALSE);
    Open(1);
    ASSERT_EQ(4, ::GetMenuItemCount(edit));
    frame.SendMessage(WM_COMMAND, kExpand, 0);
    EXPECT_EQ((std::vector<UINT>{ID_TEST_CUT, 0, ID_TEST_COPY, 0, ID_TEST_PASTE}), Ids(edit));
    Open(1);
    EXPECT_EQ((std::vector<UINT>{ID_TEST_CUT, 0, ID_TEST_COPY, 0, ID_TEST_PASTE}), Ids(edit));

    // The hidden item lies in a dithered band with an edge towards its used neighbours.
    MEASUREITEMSTRUCT m = Measure(edit, 2);
    const int w = static_cast<int>(m.itemWidth);
    const int h = static_cast<int>(m.itemHeight);
    ItemCanvas rare(w, h);
    Draw(rare, edit, 2, 0);
    EXPECT_NE(rare.At(w - 4, h / 2), rare.At(w - 3, h / 2));
    ItemCanvas used(w, h);
    Draw(used, edit, 0, 0);
    EXPECT_EQ(::GetSysColor(COLOR_MENU), used.At(w - 4, h / 2));
    EXPECT_EQ(::GetSysColor(COLOR_MENU), used.At(w - 3, h / 2));

    frame.SendMessage(WM_EXITMENULOOP, FALSE);
    Open(1);
    EXPECT_EQ((std::vector<UINT>{ID_TEST_CUT, 0, ID_TEST_PASTE, kExpand}), Ids(edit));
    EXPECT_FALSE(CVxBitmapMenuOrganizer::AreHooksInstalled());
}

TEST_F(BitmapMenuOrganizerTest, ChoosingAHiddenCommandMakesItRecentlyUsed)
{
    HMENU file = Popup(0);
    HMENU more = ::GetSubMenu(file, 5);
    ASSERT_TRUE(organizer.HideCommand(ID_TEST_OPEN));
    frame.SendMessage(WM_ENTERMENULOOP, FALSE);
    Open(0);
    // The system selects the submenu's item (its popup window on top) before opening it.
    frame.SendMessage(WM_MENUSELECT, MAKEWPARAM(5, MF_POPUP), reinterpret_cast<LPARAM>(file));
    EXPECT_TRUE(CVxBitmapMenuOrganizer::AreHooksInstalled());
    frame.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(more), MAKELPARAM(5, FALSE));
    EXPECT_EQ((std::vector<UINT>{kExpand}), Ids(more));
    // Both popups on the way were hidden too (the user had expanded them).
    ASSERT_TRUE(organizer.HidePopup(file));
    ASSERT_TRUE(organizer.HidePopup(more));
    frame.SendMessage(WM_EXITMENULOOP, FALSE);
    EXPECT_FALSE(CVxBitmapMenuOrganizer::AreHooksInstalled());
    frame.SendMessage(WM_COMMAND, ID_TEST_OPEN, 0);
    EXPECT_FALSE(organizer.IsHiddenCommand(ID_TEST_OPEN));
    EXPECT_FALSE(organizer.IsHiddenPopup(more));
    EXPECT_TRUE(organizer.IsHiddenPopup(file)); // the outermost popup stays as it was
    EXPECT_EQ(1, frame.recentlyUsedChanges);
    // A command that was not hidden changes nothing.
    frame.SendMessage(WM_COMMAND, ID_TEST_PLAY, 0);
    EXPECT_EQ(1, frame.recentlyUsedChanges);
}

TEST_F(BitmapMenuOrganizerTest, LaterToolBarKeepsItsImagesAndEarlierListsGoWhenUnused)
{
    auto bitmapOf = [](CImageList* list) {
        IMAGEINFO info = {};
        return list && ::ImageList_GetImageInfo(*list, 0, &info) ? info.hbmImage : nullptr;
    };
    CImageList* first = organizer.GetCommandImage(ID_TEST_PLAY)->GetImageList();
    HBITMAP firstBitmap = bitmapOf(first);
    ASSERT_NE(nullptr, firstBitmap);

    ASSERT_TRUE(organizer.SetToolBarImages(&bar2, TRUE));
    CImageList* second = organizer.GetCommandImage(ID_TEST_STOP)->GetImageList();
    HBITMAP secondBitmap = bitmapOf(second);
    EXPECT_NE(first, second);
    EXPECT_EQ(second, organizer.GetImageList("1"));
    EXPECT_EQ(0, organizer.GetCommandImage(ID_TEST_STOP)->GetIndex()); // the later bar's red image
    EXPECT_EQ(first, organizer.GetCommandImage(ID_TEST_PLAY)->GetImageList());
    EXPECT_EQ(static_cast<DWORD>(OBJ_BITMAP), ::GetObjectType(firstBitmap)); // Play still draws from it

    // The same bar again: the list it replaces is used by no command any more and goes at once.
    ASSERT_TRUE(organizer.SetToolBarImages(&bar2, TRUE));
    EXPECT_EQ(0u, ::GetObjectType(secondBitmap));
    HBITMAP thirdBitmap = bitmapOf(organizer.GetImageList("1"));
    EXPECT_EQ(static_cast<DWORD>(OBJ_BITMAP), ::GetObjectType(firstBitmap));

    Open(0);
    HMENU file = Popup(0);
    MEASUREITEMSTRUCT m = Measure(file, 0);
    const int top = (static_cast<int>(m.itemHeight) - 15) / 2;
    for (int position : {0, 1})
    {
        ItemCanvas canvas(static_cast<int>(m.itemWidth), static_cast<int>(m.itemHeight));
        Draw(canvas, file, position, 0);
        EXPECT_EQ(RGB(255, 0, 0), canvas.At(2 + 8, top + 7)) << position;
    }

    // Starting afresh drops every list built before, and detaching drops the rest.
    ASSERT_TRUE(organizer.SetToolBarImages(&bar, FALSE));
    EXPECT_EQ(0u, ::GetObjectType(firstBitmap));
    EXPECT_EQ(0u, ::GetObjectType(thirdBitmap));
    HBITMAP lastBitmap = bitmapOf(organizer.GetImageList("1"));
    EXPECT_EQ(static_cast<DWORD>(OBJ_BITMAP), ::GetObjectType(lastBitmap));
    organizer.DetachFrameWnd();
    EXPECT_EQ(0u, ::GetObjectType(lastBitmap));
    EXPECT_EQ(nullptr, organizer.GetImageList("1"));
    EXPECT_FALSE(organizer.SetToolBarImages(&bar, FALSE)); // no frame
}

TEST_F(BitmapMenuOrganizerTest, HiddenCommandsAndPopupsTravelThroughAnArchive)
{
    HMENU root = ::GetMenu(frame.m_hWnd);
    HMENU more = ::GetSubMenu(Popup(0), 5);
    organizer.HideCommand(ID_TEST_COPY);
    organizer.HideCommand(ID_TEST_LOOP);
    organizer.HidePopup(more);
    HMENU gone = ::CreatePopupMenu();
    organizer.HidePopup(gone);
    ::DestroyMenu(gone);
    CMemFile file;
    {
        CArchive store(&file, CArchive::store);
        organizer.SaveHiddenCommands(store);
        organizer.SaveHiddenPopups(root, store);
    }
    // count, two ids; count, the path 0, 5 and its end, and a lone end for the menu that is gone
    ASSERT_EQ(4u * (3 + 1 + 3 + 1), file.GetLength());

    CVxBitmapMenuOrganizer other;
    file.SeekToBegin();
    {
        CArchive load(&file, CArchive::load);
        other.LoadHiddenCommands(load);
        other.LoadHiddenPopups(root, load);
    }
    EXPECT_TRUE(other.IsHiddenCommand(ID_TEST_COPY));
    EXPECT_TRUE(other.IsHiddenCommand(ID_TEST_LOOP));
    EXPECT_FALSE(other.IsHiddenCommand(ID_TEST_CUT));
    EXPECT_TRUE(other.IsHiddenPopup(more));

    // Into a menu of another shape the recorded path reaches nothing.
    HMENU flat = ::CreatePopupMenu();
    ::AppendMenuA(flat, MF_STRING, 1, "only");
    file.SeekToBegin();
    {
        CArchive load(&file, CArchive::load);
        other.LoadHiddenCommands(load);
        other.LoadHiddenPopups(flat, load);
    }
    EXPECT_FALSE(other.IsHiddenPopup(more));
    ::DestroyMenu(flat);

    // The wrong direction is the archive's error, either way.
    CMemFile empty;
    CArchive load(&empty, CArchive::load);
    CArchive store(&empty, CArchive::store);
    int thrown = 0;
    try
    {
        organizer.SaveHiddenCommands(load);
    }
    catch (CArchiveException* e)
    {
        thrown += e->m_cause == CArchiveException::readOnly;
        e->Delete();
    }
    try
    {
        organizer.LoadHiddenCommands(store);
    }
    catch (CArchiveException* e)
    {
        thrown += e->m_cause == CArchiveException::writeOnly;
        e->Delete();
    }
    EXPECT_EQ(2, thrown);
}

TEST_F(BitmapMenuOrganizerTest, ClickOrReturnOnTheExpandItemBringsTheWholeMenuBack)
{
    HMENU edit = Popup(1);
    ASSERT_TRUE(organizer.HideCommand(ID_TEST_COPY));
    for (bool byKeyboard : {false, true})
    {
        g_expand = ExpandProbe();
        g_expand.menu = edit;
        g_expand.byKeyboard = byKeyboard;
        UINT_PTR timer = ::SetTimer(nullptr, 0, 100, ClickExpandItem);
        UINT chosen = static_cast<UINT>(
            ::TrackPopupMenu(edit, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, 120, 120, 0, frame.m_hWnd, nullptr));
        ::KillTimer(nullptr, timer);
        EXPECT_TRUE(g_expand.hooksBeforeClick) << byKeyboard;
        EXPECT_EQ(4, g_expand.itemsBeforeClick) << byKeyboard;
        // The hooks kept the input from the menu: no command was chosen, and the menu closed
        // itself rather than waiting for the test to give up.
        EXPECT_EQ(0u, chosen) << byKeyboard;
        EXPECT_LE(g_expand.ticks, 10) << byKeyboard;
        EXPECT_EQ((std::vector<UINT>{ID_TEST_CUT, 0, ID_TEST_COPY, 0, ID_TEST_PASTE}), Ids(edit)) << byKeyboard;
        EXPECT_FALSE(CVxBitmapMenuOrganizer::AreHooksInstalled()) << byKeyboard;
        // Once the loop is over the hidden item stays hidden again.
        Open(1);
        EXPECT_EQ((std::vector<UINT>{ID_TEST_CUT, 0, ID_TEST_PASTE, kExpand}), Ids(edit)) << byKeyboard;
    }
}

TEST_F(BitmapMenuOrganizerTest, ExpandingFromTheMenuBarReopensThePopupInFull)
{
    HMENU edit = Popup(1);
    ASSERT_TRUE(organizer.HideCommand(ID_TEST_COPY));
    g_bar = MenuBarProbe();
    g_bar.menu = edit;
    UINT_PTR timer = ::SetTimer(nullptr, 0, 100, ExpandFromTheMenuBar);
    frame.SendMessage(WM_SYSCOMMAND, SC_KEYMENU, 'e');
    ::KillTimer(nullptr, timer);
    ASSERT_FALSE(g_bar.counts.empty());
    EXPECT_EQ(4, g_bar.counts.front());
    EXPECT_EQ(5, g_bar.counts.back());
    EXPECT_EQ(1, g_bar.clicks);
    EXPECT_FALSE(CVxBitmapMenuOrganizer::AreHooksInstalled());
    // The loop is over: the menu is whole again until it opens next, with Copy hidden once more.
    EXPECT_EQ((std::vector<UINT>{ID_TEST_CUT, 0, ID_TEST_COPY, 0, ID_TEST_PASTE}), Ids(edit));
    Open(1);
    EXPECT_EQ((std::vector<UINT>{ID_TEST_CUT, 0, ID_TEST_PASTE, kExpand}), Ids(edit));
}

TEST_F(BitmapMenuOrganizerTest, EveryToolBarOfTheFrameGivesItsImagesUnderItsOwnName)
{
    ASSERT_TRUE(organizer.AutoSetToolBarImages());
    CImageList* first = organizer.GetImageList("1");
    CImageList* second = organizer.GetImageList("2");
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first, organizer.GetCommandImage(ID_TEST_PLAY)->GetImageList());
    EXPECT_EQ(second, organizer.GetCommandImage(ID_TEST_NEW)->GetImageList());
    // A command of both bars keeps the later bar's image.
    EXPECT_EQ(second, organizer.GetCommandImage(ID_TEST_STOP)->GetImageList());
    EXPECT_EQ(0, organizer.GetCommandImage(ID_TEST_STOP)->GetIndex());
    EXPECT_EQ(-1, organizer.GetCommandImage(ID_TEST_STOP)->GetDisabledIndex());
}

TEST_F(BitmapMenuOrganizerTest, WithoutRecentlyUsedModeNothingIsHidden)
{
    HMENU edit = Popup(1);
    ASSERT_TRUE(organizer.HideCommand(ID_TEST_COPY));
    EXPECT_TRUE(organizer.SetRecentlyUsedMode(FALSE));
    EXPECT_FALSE(organizer.SetRecentlyUsedMode(FALSE));
    CVxBitmapMenu* menu = Open(1);
    EXPECT_EQ((std::vector<UINT>{ID_TEST_CUT, 0, ID_TEST_COPY, 0, ID_TEST_PASTE}), Ids(edit));
    // Nor is a hidden item drawn as rarely used.
    MEASUREITEMSTRUCT m = Measure(edit, 2);
    const int w = static_cast<int>(m.itemWidth);
    const int h = static_cast<int>(m.itemHeight);
    ItemCanvas canvas(w, h);
    Draw(canvas, edit, 2, 0);
    EXPECT_EQ(::GetSysColor(COLOR_MENU), canvas.At(w - 4, h / 2));
    EXPECT_EQ(::GetSysColor(COLOR_MENU), canvas.At(w - 3, h / 2));
    organizer.RestoreMenu(menu, TRUE);
}

TEST_F(BitmapMenuOrganizerTest, AttachRefusesASecondFrameAndDetachGivesTheWindowBack)
{
    MenuTestFrame other;
    ASSERT_TRUE(other.Create("Other", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100)));
    EXPECT_FALSE(organizer.AttachFrameWnd(&other));
    EXPECT_FALSE(organizer.AttachFrameWnd(nullptr));
    EXPECT_EQ(&organizer, CVxBitmapMenuOrganizer::FindOrganizer(frame.m_hWnd));
    WNDPROC subclassed = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(frame.m_hWnd, GWLP_WNDPROC));
    EXPECT_EQ(&frame, organizer.DetachFrameWnd());
    EXPECT_EQ(nullptr, CVxBitmapMenuOrganizer::FindOrganizer(frame.m_hWnd));
    EXPECT_NE(subclassed, reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(frame.m_hWnd, GWLP_WNDPROC)));
    EXPECT_TRUE(organizer.AttachFrameWnd(&other));
    EXPECT_EQ(&organizer, CVxBitmapMenuOrganizer::FindOrganizer(other.m_hWnd));
    // A frame destroyed while attached leaves no window behind in the organizer.
    other.DestroyWindow();
    EXPECT_EQ(nullptr, CVxBitmapMenuOrganizer::FindOrganizer(other.m_hWnd));
}

} // namespace
