#include "CFrameWnd.h"

#include <algorithm>

#include "CControlBar.h"
#include "CMenu.h"
#include "CMenuCmdUI.h"
#include "CWinApp.h"

namespace {

const char kFrameClass[] = "KfwFrameWnd";

// The popup that holds hPopup directly, searched depth-first from hMenu.
HMENU FindParentOf(HMENU hMenu, HMENU hPopup)
{
    int count = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < count; ++i)
    {
        HMENU sub = ::GetSubMenu(hMenu, i);
        if (!sub)
            continue;
        if (sub == hPopup)
            return hMenu;
        if (HMENU found = FindParentOf(sub, hPopup))
            return found;
    }
    return nullptr;
}

} // namespace

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_INITMENU, OnInitMenu)
    ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopup)
    ON_MESSAGE(WM_EXITMENULOOP, OnExitMenuLoop)
    ON_MESSAGE(WM_DRAWITEM, OnDrawItem)
    ON_MESSAGE(WM_MEASUREITEM, OnMeasureItem)
END_MESSAGE_MAP()

CFrameWnd::~CFrameWnd()
{
    DestroyWindow();
}

BOOL CFrameWnd::Create(LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nIDMenu,
                       DWORD dwExStyle)
{
    if (!RegisterFrameworkClass(kFrameClass, CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)))
        return FALSE;
    HMENU menu = nullptr;
    if (nIDMenu)
    {
        menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDMenu));
        if (!menu)
            return FALSE;
    }
    m_hMenuDefault = menu;
    BOOL created =
        CWnd::CreateEx(dwExStyle, kFrameClass, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                       rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr, menu);
    if (!created && menu)
    {
        ::DestroyMenu(menu);
        m_hMenuDefault = nullptr;
    }
    return created;
}

void CFrameWnd::OnDestroy()
{
    // The menu goes with the window; forget it so nobody uses the handle afterwards.
    m_hMenuDefault = nullptr;
    Default();
}

void CFrameWnd::AddControlBar(CControlBar* pBar)
{
    if (std::find(m_bars.begin(), m_bars.end(), pBar) == m_bars.end())
        m_bars.push_back(pBar);
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar)
{
    m_bars.erase(std::remove(m_bars.begin(), m_bars.end(), pBar), m_bars.end());
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) const
{
    for (CControlBar* bar : m_bars)
    {
        if (bar->m_hWnd && static_cast<UINT>(bar->GetDlgCtrlID()) == nID)
            return bar;
    }
    return nullptr;
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay)
{
    pBar->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
    if (!bDelay)
        RecalcLayout();
}

void CFrameWnd::RecalcLayout(BOOL)
{
    if (!m_hWnd)
        return;
    CRect area;
    GetClientRect(&area);
    for (CControlBar* bar : m_bars)
    {
        if (!bar->m_hWnd || !bar->IsWindowVisible())
            continue;
        DWORD align = bar->GetBarStyle() & CBRS_ALIGN_ANY;
        BOOL horizontal = (align & CBRS_ORIENT_HORZ) != 0 || align == 0;
        CSize size = bar->CalcFixedLayout(TRUE, horizontal);
        CRect place = area;
        if (align & CBRS_ALIGN_BOTTOM)
        {
            place.top = place.bottom - size.cy;
            area.bottom = place.top;
        }
        else if (align & CBRS_ALIGN_LEFT)
        {
            place.right = place.left + size.cx;
            area.left = place.right;
        }
        else if (align & CBRS_ALIGN_RIGHT)
        {
            place.left = place.right - size.cx;
            area.right = place.left;
        }
        else
        {
            place.bottom = place.top + size.cy;
            area.top = place.bottom;
        }
        bar->SetWindowPos(nullptr, place.left, place.top, place.Width(), place.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_rectPane = area;
    if (HWND pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST))
        ::SetWindowPos(pane, nullptr, area.left, area.top, area.Width(), area.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CFrameWnd::OnSize(UINT nType, int, int)
{
    Default();
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CFrameWnd::OnInitMenu(WPARAM wParam, LPARAM)
{
    m_hMenuTracking = reinterpret_cast<HMENU>(wParam);
    return Default();
}

LRESULT CFrameWnd::OnExitMenuLoop(WPARAM, LPARAM)
{
    m_hMenuTracking = nullptr;
    return Default();
}

LRESULT CFrameWnd::OnInitMenuPopup(WPARAM wParam, LPARAM lParam)
{
    LRESULT result = Default();
    if (HIWORD(lParam))
        return result; // the window (system) menu
    HMENU popup = reinterpret_cast<HMENU>(wParam);
    HMENU root = m_hMenuTracking ? m_hMenuTracking : ::GetMenu(m_hWnd);
    HMENU parent = root ? (root == popup ? nullptr : FindParentOf(root, popup)) : nullptr;
    CMenuCmdUI state;
    state.UpdatePopup(CMenu::FromHandle(popup), CMenu::FromHandle(parent), this, m_bAutoMenuEnable);
    return result;
}

LRESULT CFrameWnd::OnDrawItem(WPARAM wParam, LPARAM lParam)
{
    DRAWITEMSTRUCT* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    if (item && item->CtlType == ODT_MENU)
    {
        if (CMenu* menu = CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(item->hwndItem)))
        {
            menu->DrawItem(item);
            return TRUE;
        }
    }
    // Other owner-drawn items are the controls' own business.
    LRESULT result = 0;
    CWnd* child = item ? FromHandlePermanent(item->hwndItem) : nullptr;
    if (child && child != this && child->OnChildNotify(WM_DRAWITEM, wParam, lParam, &result))
        return result;
    return Default();
}

LRESULT CFrameWnd::OnMeasureItem(WPARAM, LPARAM lParam)
{
    MEASUREITEMSTRUCT* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    if (item && item->CtlType == ODT_MENU)
    {
        // The menu that holds the item: the menu of the current loop or the frame's own, searched
        // depth-first for an attached menu object with an item of that id.
        HMENU root = m_hMenuTracking ? m_hMenuTracking : ::GetMenu(m_hWnd);
        std::vector<HMENU> pending;
        if (root)
            pending.push_back(root);
        while (!pending.empty())
        {
            HMENU menu = pending.back();
            pending.pop_back();
            CMenu* object = CMenu::FromHandlePermanent(menu);
            int count = ::GetMenuItemCount(menu);
            for (int i = 0; i < count; ++i)
            {
                if (object && ::GetMenuItemID(menu, i) == item->itemID)
                {
                    object->MeasureItem(item);
                    return TRUE;
                }
                if (HMENU sub = ::GetSubMenu(menu, i))
                    pending.push_back(sub);
            }
        }
    }
    return Default();
}
