// The frame, tool bars and organizer the bitmap-menu tests run on, and the helpers that drive a
// popup with the messages the system sends while a menu is open.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CCmdUI.h"
#include "CFrameWnd.h"
#include "COXItemInfo.h"
#include "CVxBitmapMenu.h"
#include "CVxBitmapMenuOrganizer.h"
#include "CWinApp.h"
#include "ControlTestResources.h"
#include "SECToolBarEx.h"

const UINT kExpand = CVxBitmapMenu::ExpandItemId;

// A frame that notes the recently-used news and the customization notifications it receives.
class MenuTestFrame : public CFrameWnd
{
public:
    int recentlyUsedChanges = 0;
    std::vector<int> actions;
    LRESULT answer = 0;             // to customization notifications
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

class BitmapMenuTest : public ::testing::Test
{
protected:
    MenuTestFrame frame;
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
        if (info.fType & MFT_SEPARATOR)
            m.itemID = 0;
        else
            m.itemID = info.hSubMenu ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(info.hSubMenu)) : info.wID;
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
