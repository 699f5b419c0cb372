// The bitmap menus of a frame, driven with the messages the system sends while a menu is open:
// conversion of the popups, item sizes, the image column at a few probe pixels of a memory
// context, hiding by recently-used mode and the expand item, the tool-bar image lists, and the
// reading of dropped items.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "CArchive.h"
#include "CArchiveException.h"
#include "CCmdUI.h"
#include "CFrameWnd.h"
#include "CMemFile.h"
#include "COXItemInfo.h"
#include "CVxBitmapMenu.h"
#include "CVxBitmapMenuOrganizer.h"
#include "CWinApp.h"
#include "ControlTestResources.h"
#include "ControlTestSupport.h"
#include "KfwMessages.h"
#include "SECToolBarEx.h"

namespace {

const UINT kExpand = CVxBitmapMenu::ExpandItemId;

// A frame that notes the recently-used news and the customization notifications it receives.
class TestFrame : public CFrameWnd
{
public:
    int recentlyUsedChanges = 0;
    std::vector<int> actions;
    LRESULT answer = 0;            // to customization notifications
    const char* loopText = nullptr; // the Loop command's text from its update handler, when set
    BOOL loopEnabled = TRUE;

    void OnUpdateLoop(CCmdUI* pCmdUI)
    {
        pCmdUI->Enable(loopEnabled);
        if (loopText)
            pCmdUI->SetText(loopText);
    }
    DECLARE_MESSAGE_MAP()

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message == CVxBitmapMenuOrganizer::WM_RECENTLY_USED_CHANGED)
        {
            ++recentlyUsedChanges;
            *pResult = 0;
            return TRUE;
        }
        if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == CVxBitmapMenu::NotifyCode)
        {
            actions.push_back(reinterpret_cast<VXNMBITMAPMENU*>(lParam)->nAction);
            *pResult = answer;
            return TRUE;
        }
        return CFrameWnd::OnWndMsg(message, wParam, lParam, pResult);
    }
};

BEGIN_MESSAGE_MAP(TestFrame, CFrameWnd)
    ON_UPDATE_COMMAND_UI(ID_TEST_LOOP, OnUpdateLoop)
END_MESSAGE_MAP()

// A memory context of one menu item's size on which an item is drawn.
class ItemCanvas
{
public:
    ItemCanvas(int width, int height) : m_width(width), m_height(height)
    {
        HDC screen = ::GetDC(nullptr);
        m_dc = ::CreateCompatibleDC(screen);
        m_bitmap = ::CreateCompatibleBitmap(screen, width, height);
        ::ReleaseDC(nullptr, screen);
        m_old = ::SelectObject(m_dc, m_bitmap);
        RECT all = {0, 0, width, height};
        ::FillRect(m_dc, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    }
    ~ItemCanvas()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_dc);
    }
    ItemCanvas(const ItemCanvas&) = delete;
    ItemCanvas& operator=(const ItemCanvas&) = delete;

    HDC dc() const { return m_dc; }
    RECT rect() const { return RECT{0, 0, m_width, m_height}; }
    COLORREF At(int x, int y) const { return ::GetPixel(m_dc, x, y); }

private:
    int m_width;
    int m_height;
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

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
    if (g_bar.clicks == 0 && ::GetMenuItemID(g_bar.menu, ::GetMenuItemCount(g_bar.menu) - 1) == CVxBitmapMenu::ExpandItemId)
    {
        ++g_bar.clicks;
        ClickLastItem(g_bar.menu);
    }
    else if (g_bar.clicks == 1 && g_bar.counts.back() == 5)
        ::EndMenu();
}

class BitmapMenuTest : public ::testing::Test
{
protected:
    TestFrame frame;
    SECToolBarEx bar;
    SECToolBarEx bar2;
    CVxBitmapMenuOrganizer organizer;

    COLORREF savedMenuColour = 0;

    void SetUp() override
    {
        // The dithered bands mix the menu colour with the highlight colour, white in both on
        // this system's default scheme: give the menu a colour of its own while the tests run.
        const int element = COLOR_MENU;
        const COLORREF grey = RGB(212, 208, 200);
        savedMenuColour = ::GetSysColor(COLOR_MENU);
        ASSERT_TRUE(::SetSysColors(1, &element, &grey));
        ASSERT_TRUE(frame.Create("Menus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 450, 350), nullptr,
                                 IDR_TEST_FRAME_MENU));
        frame.m_bAutoMenuEnable = FALSE;
        AfxGetApp()->m_pMainWnd = &frame;
        // The bars are loaded only for their images, as the main frame does.
        ASSERT_TRUE(bar.CreateEx(&frame, TBSTYLE_FLAT, WS_CHILD | CBRS_ALIGN_TOP, CRect(0, 0, 0, 0), 901));
        ASSERT_TRUE(bar.LoadToolBar(IDR_TEST_TOOLBAR));
        ASSERT_TRUE(bar2.CreateEx(&frame, TBSTYLE_FLAT, WS_CHILD | CBRS_ALIGN_TOP, CRect(0, 0, 0, 0), 902));
        ASSERT_TRUE(bar2.LoadToolBar(IDR_TEST_TOOLBAR2));
        ASSERT_TRUE(organizer.AttachFrameWnd(&frame));
        ASSERT_TRUE(organizer.SetToolBarImages(&bar, FALSE));
    }
    void TearDown() override
    {
        organizer.DetachFrameWnd();
        AfxGetApp()->m_pMainWnd = nullptr;
        const int element = COLOR_MENU;
        ::SetSysColors(1, &element, &savedMenuColour);
    }

    HMENU Popup(int index) const { return ::GetSubMenu(::GetMenu(frame.m_hWnd), index); }
    CVxBitmapMenu* Open(int index)
    {
        frame.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(Popup(index)), MAKELPARAM(index, FALSE));
        return dynamic_cast<CVxBitmapMenu*>(CMenu::FromHandlePermanent(Popup(index)));
    }
    static MENUITEMINFOA Item(HMENU menu, int position)
    {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_DATA | MIIM_SUBMENU;
        ::GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info);
        return info;
    }
    static std::vector<UINT> Ids(HMENU menu)
    {
        std::vector<UINT> ids;
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
            ids.push_back(::GetMenuItemID(menu, i));
        return ids;
    }
    static std::string Text(HMENU menu, int position)
    {
        MENUITEMINFOA info = Item(menu, position);
        if (info.fType & MFT_OWNERDRAW)
            return static_cast<LPCSTR>(reinterpret_cast<COXItemInfo*>(info.dwItemData)->GetText());
        char text[300] = "";
        ::GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
        return text;
    }
    MEASUREITEMSTRUCT Measure(HMENU menu, int position)
    {
        MENUITEMINFOA info = Item(menu, position);
        MEASUREITEMSTRUCT m = {};
        m.CtlType = ODT_MENU;
        m.itemID = (info.fType & MFT_SEPARATOR) ? 0 : (info.hSubMenu ? reinterpret_cast<UINT_PTR>(info.hSubMenu) : info.wID);
        m.itemData = info.dwItemData;
        EXPECT_TRUE(frame.SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&m)));
        return m;
    }
    // Draws one item through the frame as the system does, on a canvas of its measured size.
    void Draw(ItemCanvas& canvas, HMENU menu, int position, UINT state)
    {
        MENUITEMINFOA info = Item(menu, position);
        DRAWITEMSTRUCT d = {};
        d.CtlType = ODT_MENU;
        d.itemID = (info.fType & MFT_SEPARATOR) ? 0 : info.wID;
        d.itemAction = ODA_DRAWENTIRE;
        d.itemState = state;
        d.hwndItem = reinterpret_cast<HWND>(menu);
        d.hDC = canvas.dc();
        d.rcItem = canvas.rect();
        d.itemData = info.dwItemData;
        frame.SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&d));
    }
    // The menu font's width of a text, measured apart from the menus.
    static SIZE TextExtent(const char* text)
    {
        NONCLIENTMETRICSA metrics = {};
        metrics.cbSize = 340;
        ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, 340, &metrics, 0);
        HFONT font = ::CreateFontIndirectA(&metrics.lfMenuFont);
        HDC dc = ::GetDC(nullptr);
        HGDIOBJ old = ::SelectObject(dc, font);
        SIZE size = {};
        ::GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
        ::SelectObject(dc, old);
        ::ReleaseDC(nullptr, dc);
        ::DeleteObject(font);
        return size;
    }
};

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
        EXPECT_EQ(MAKELRESULT(1, MNC_EXECUTE), frame.SendMessage(WM_MENUCHAR, MAKEWPARAM(ch, MF_POPUP),
                                                                reinterpret_cast<LPARAM>(file)))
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
        COLORREF image;      // at the middle of the image
        COLORREF corner;     // the image's transparent top-left pixel
        COLORREF textArea;   // right of the text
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

TEST_F(BitmapMenuTest, HiddenItemsWaitBehindTheExpandItem)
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

TEST_F(BitmapMenuTest, HiddenSubmenuComesBackWhole)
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

TEST_F(BitmapMenuTest, ExpandShowsEverythingUntilTheMenuLoopEnds)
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

TEST_F(BitmapMenuTest, ChoosingAHiddenCommandMakesItRecentlyUsed)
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

TEST_F(BitmapMenuTest, LaterToolBarKeepsItsImagesAndEarlierListsGoWhenUnused)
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
    EXPECT_EQ((std::vector<UINT>{ID_TEST_CUT, ID_TEST_PLAY, 0, static_cast<UINT>(-1), ID_TEST_STOP, 0, ID_TEST_COPY,
                                 0, ID_TEST_PASTE}),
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

TEST_F(BitmapMenuTest, HiddenCommandsAndPopupsTravelThroughAnArchive)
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
    EXPECT_EQ(MAKELRESULT(4, MNC_EXECUTE), frame.SendMessage(WM_MENUCHAR, MAKEWPARAM('r', MF_POPUP),
                                                            reinterpret_cast<LPARAM>(file)));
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

TEST_F(BitmapMenuTest, ClickOrReturnOnTheExpandItemBringsTheWholeMenuBack)
{
    HMENU edit = Popup(1);
    ASSERT_TRUE(organizer.HideCommand(ID_TEST_COPY));
    for (bool byKeyboard : {false, true})
    {
        g_expand = ExpandProbe();
        g_expand.menu = edit;
        g_expand.byKeyboard = byKeyboard;
        UINT_PTR timer = ::SetTimer(nullptr, 0, 100, ClickExpandItem);
        UINT chosen = static_cast<UINT>(::TrackPopupMenu(edit, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, 120, 120,
                                                         0, frame.m_hWnd, nullptr));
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

TEST_F(BitmapMenuTest, ExpandingFromTheMenuBarReopensThePopupInFull)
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

TEST_F(BitmapMenuTest, EveryToolBarOfTheFrameGivesItsImagesUnderItsOwnName)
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

TEST_F(BitmapMenuTest, WithoutRecentlyUsedModeNothingIsHidden)
{
    HMENU edit = Popup(1);
    ASSERT_TRUE(organizer.HideCommand(ID_TEST_COPY));
    EXPECT_TRUE(organizer.SetRecentlyUsedMode(FALSE));
    EXPECT_FALSE(organizer.SetRecentlyUsedMode(FALSE));
    CVxBitmapMenu* menu = Open(1);
    EXPECT_EQ((std::vector<UINT>{ID_TEST_CUT, 0, ID_TEST_COPY, 0, ID_TEST_PASTE}), Ids(edit));
    // Nor is a hidden item drawn as rarely used.
    MEASUREITEMSTRUCT m = Measure(edit, 2);
    ItemCanvas canvas(static_cast<int>(m.itemWidth), static_cast<int>(m.itemHeight));
    Draw(canvas, edit, 2, 0);
    EXPECT_EQ(::GetSysColor(COLOR_MENU), canvas.At(static_cast<int>(m.itemWidth) - 4, static_cast<int>(m.itemHeight) / 2));
    EXPECT_EQ(::GetSysColor(COLOR_MENU), canvas.At(static_cast<int>(m.itemWidth) - 3, static_cast<int>(m.itemHeight) / 2));
    organizer.RestoreMenu(menu, TRUE);
}

TEST_F(BitmapMenuTest, AttachRefusesASecondFrameAndDetachGivesTheWindowBack)
{
    TestFrame other;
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
