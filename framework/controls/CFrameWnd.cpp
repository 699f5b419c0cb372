/*
 * Implements the frame window: creation from resources, layout of bars and view, command routing,
 * and the prompts and states of menus. Bars enter themselves in m_bars, and RecalcLayout lets each
 * visible one cut its strip from the client area before the pane gets the rest. Commands go to the
 * frame and then to the application, and the same route answers whether a command is enabled.
 * While a menu is open, m_hMenuTracking holds its root, which the popup and measure handlers
 * search.
 */
#include "CFrameWnd.h"

#include <algorithm>

#include "CControlBar.h"
#include "CMenu.h"
#include "CMenuCmdUI.h"
#include "CStatusBar.h"
#include "CWinApp.h"
#include "KfwMessages.h"

namespace {

const char kFrameClass[] = "KfwFrameWnd";

// The popup that holds hPopup directly, searched depth-first from hMenu.
HMENU FindParentOf(HMENU hMenu, HMENU hPopup)
{
    // An invalid menu gives -1, so the loop does not run.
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

// Asks a command's update handler only whether it is enabled.
class CTestCmdUI : public CCmdUI
{
public:
    // Starts as enabled, so a command without an update handler, which never calls Enable, is let
    // through.
    BOOL m_bEnabled = TRUE;
    void Enable(BOOL bOn) override
    {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    // A query must not change anything on the screen, so the other updates are dropped.
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCSTR) override {}
};

// The part of a command's "prompt\ntip" string resource; empty when there is none.
CString CommandString(UINT nID, bool tip)
{
    char text[512] = "";
    if (nID == 0 || ::LoadStringA(AfxGetResourceHandle(), nID, text, sizeof text) <= 0)
        return CString();
    // "Open a file\nOpen" gives the prompt "Open a file" and the tip "Open". Without a line break
    // the whole string is the prompt and there is no tip.
    CString whole(text);
    int newline = whole.Find('\n');
    if (newline < 0)
        return tip ? CString() : whole;
    return tip ? whole.Mid(newline + 1) : whole.Left(newline);
}

} // namespace

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_MENUSELECT, OnMenuSelect)
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
    ON_MESSAGE(WM_DDE_INITIATE, OnDDEInitiate)
    ON_MESSAGE(WM_DDE_EXECUTE, OnDDEExecute)
    ON_MESSAGE(WM_DDE_TERMINATE, OnDDETerminate)
    ON_NOTIFY_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
    ON_NOTIFY_RANGE(TBN_HOTITEMCHANGE, 0, 0xFFFF, OnHotItemChange)
    ON_COMMAND(ID_CONTEXT_HELP, OnContextHelp)
    ON_REGISTERED_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_INITMENU, OnInitMenu)
    ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopup)
    ON_MESSAGE(WM_EXITMENULOOP, OnExitMenuLoop)
    ON_MESSAGE(WM_DRAWITEM, OnDrawItem)
    ON_MESSAGE(WM_MEASUREITEM, OnMeasureItem)
END_MESSAGE_MAP()

CFrameWnd::~CFrameWnd()
{
    // Done here, while m_bars still exists: bars destroyed along with the frame's window call
    // RemoveControlBar on it.
    DestroyWindow();
}

BOOL CFrameWnd::Create(LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nIDMenu,
                       DWORD dwExStyle, CCreateContext* pContext)
{
    HMENU menu = nullptr;
    if (nIDMenu)
    {
        // A menu that was asked for but can't be loaded fails the call before any window exists.
        menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDMenu));
        if (!menu)
            return FALSE;
    }
    m_hMenuDefault = menu;
    // A rectangle starting at CW_USEDEFAULT leaves place and size to the system.
    bool placed = rect.left != CW_USEDEFAULT;
    BOOL created =
        CWnd::CreateEx(dwExStyle, nullptr, lpszWindowName, dwStyle, rect.left, placed ? rect.top : CW_USEDEFAULT,
                       placed ? rect.right - rect.left : CW_USEDEFAULT, placed ? rect.bottom - rect.top : CW_USEDEFAULT,
                       pParentWnd ? pParentWnd->m_hWnd : nullptr, menu, pContext);
    if (!created && menu)
    {
        ::DestroyMenu(menu);
        m_hMenuDefault = nullptr;
    }
    return created;
}

// One resource id serves as title string, menu, accelerator table, icon and help context. Only the
// menu is required, since Create fails without it; a missing table or icon is passed over.
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    HINSTANCE resources = AfxGetResourceHandle();
    m_nIDHelp = nIDResource;
    CString title = CommandString(nIDResource, false);
    if (!Create(title, dwDefaultStyle, CRect(CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT), pParentWnd,
                nIDResource, 0, pContext))
        return FALSE;
    m_hAccelTable = ::LoadAcceleratorsA(resources, MAKEINTRESOURCEA(nIDResource));
    if (HICON icon = ::LoadIconA(resources, MAKEINTRESOURCEA(nIDResource)))
    {
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    return TRUE;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    // A class name set by a derived frame or the caller is kept. The brush is a system colour
    // index plus one, the form Windows expects in place of a handle.
    if (!cs.lpszClass)
    {
        if (!RegisterFrameworkClass(kFrameClass, CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                    reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)))
            return FALSE;
        cs.lpszClass = kFrameClass;
    }
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCTA lpcs)
{
    if (Default() == -1)
        return -1;
    // The creation context travels as the window's create parameter, so the view can be made while
    // WM_CREATE is still being handled.
    CCreateContext* context = static_cast<CCreateContext*>(lpcs->lpCreateParams);
    return OnCreateClient(lpcs, context) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCTA, CCreateContext* pContext)
{
    // A frame without a view class is valid, so this counts as success.
    if (!pContext || !pContext->m_pNewViewClass)
        return TRUE;
    return CreateView(pContext) != nullptr;
}

// The view starts with no size. RecalcLayout gives it one, provided nID is AFX_IDW_PANE_FIRST, the
// child it looks up.
CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    CWnd* view = dynamic_cast<CWnd*>(pContext->m_pNewViewClass->CreateObject());
    if (!view)
        return nullptr;
    // From here the window owns the view: it deletes itself when its window goes.
    if (!view->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, nID, pContext))
        return nullptr;
    return view;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // The base class goes first; a key it takes never reaches the accelerators.
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // The accelerators work only while the frame takes input (not under a modal dialog).
    return pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable && IsWindowEnabled() &&
           ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, pMsg);
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    HWND control = reinterpret_cast<HWND>(lParam);
    // lParam is null for menus and accelerators and otherwise names the sending control.
    // Notifications from ordinary controls, such as a button, skip the enabled check below.
    CWnd* bar = control ? FromHandlePermanent(control) : nullptr;
    if (!control || dynamic_cast<CControlBar*>(bar))
    {
        // A command from a menu, an accelerator, a bar or a post: its update handler may have
        // disabled it since it was sent.
        CTestCmdUI state;
        state.m_nID = LOWORD(wParam);
        OnCmdMsg(state.m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
        // Reported as handled, so a disabled command ends here and nobody else gets it.
        if (!state.m_bEnabled)
            return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

CWnd* CFrameWnd::GetMessageBar() const
{
    return GetControlBar(AFX_IDW_STATUS_BAR);
}

void CFrameWnd::SetMessageText(LPCSTR lpszText)
{
    // Without a status bar the cast gives null and the text is dropped.
    if (CStatusBar* bar = dynamic_cast<CStatusBar*>(GetMessageBar()))
        bar->SetPaneText(0, lpszText);
}

void CFrameWnd::SetMessageText(UINT nID)
{
    // An id without a string gives an empty text, which clears the pane; only the idle message has
    // a built-in fallback.
    CString text = CommandString(nID, false);
    if (nID == AFX_IDS_IDLEMESSAGE && text.IsEmpty())
        text = "Ready";
    SetMessageText(text);
}

LRESULT CFrameWnd::OnMenuSelect(WPARAM wParam, LPARAM lParam)
{
    LRESULT result = Default();
    // Flags of 0xFFFF with no menu handle mean that the menu closed. For a popup the low word is a
    // position, not a command id, so looking it up could show the prompt of an unrelated command;
    // popups and separators clear the pane instead.
    UINT flags = HIWORD(wParam);
    if (flags == 0xFFFF && lParam == 0)
        SetMessageText(AFX_IDS_IDLEMESSAGE); // the menu closed
    else if (!(flags & (MF_POPUP | MF_SEPARATOR)))
        SetMessageText(static_cast<UINT>(LOWORD(wParam)));
    else
        SetMessageText("");
    return result;
}

// A text in lParam takes precedence over a string id in wParam.
LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    if (lParam)
        SetMessageText(reinterpret_cast<LPCSTR>(lParam));
    else
        SetMessageText(static_cast<UINT>(wParam));
    return 0;
}

void CFrameWnd::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    NMTTDISPINFOA* info = reinterpret_cast<NMTTDISPINFOA*>(pNMHDR);
    UINT id = static_cast<UINT>(pNMHDR->idFrom);
    // With this flag idFrom holds the tool's window handle, and the command id has to be taken
    // from that window.
    if (info->uFlags & TTF_IDISHWND)
        id = static_cast<UINT>(::GetDlgCtrlID(reinterpret_cast<HWND>(pNMHDR->idFrom)));
    // The copy below is cut to the 80 bytes of szText, terminator included.
    CString tip = CommandString(id, true);
    ::lstrcpynA(info->szText, tip, sizeof info->szText);
    info->lpszText = info->szText;
    *pResult = 0;
}

void CFrameWnd::OnHotItemChange(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    // A bar with fly-by prompts shows the prompt of the button under the mouse.
    NMTBHOTITEM* hot = reinterpret_cast<NMTBHOTITEM*>(pNMHDR);
    CControlBar* bar = dynamic_cast<CControlBar*>(FromHandlePermanent(pNMHDR->hwndFrom));
    *pResult = 0;
    if (!bar || !(bar->GetBarStyle() & CBRS_FLYBY))
        return;
    // When the mouse leaves the bar there is no new item, so idNew is not used.
    if (hot->dwFlags & HICF_LEAVING)
        SetMessageText(AFX_IDS_IDLEMESSAGE);
    else
        SetMessageText(static_cast<UINT>(hot->idNew));
}

LRESULT CFrameWnd::OnHelpHitTest(WPARAM, LPARAM)
{
    // 0 tells the sender that the frame has no help context.
    return m_nIDHelp ? HID_BASE_RESOURCE + m_nIDHelp : 0;
}

void CFrameWnd::OnDestroy()
{
    // The menu goes with the window; forget it so nobody uses the handle afterwards.
    m_hMenuDefault = nullptr;
    Default();
}

// The order of entry is the order of layout: earlier bars lie further out. A bar entered twice
// would take its strip twice, so repeats are ignored.
void CFrameWnd::AddControlBar(CControlBar* pBar)
{
    if (std::find(m_bars.begin(), m_bars.end(), pBar) == m_bars.end())
        m_bars.push_back(pBar);
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar)
{
    // A bar that isn't in the list changes nothing.
    m_bars.erase(std::remove(m_bars.begin(), m_bars.end(), pBar), m_bars.end());
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) const
{
    for (CControlBar* bar : m_bars)
    {
        // Bars without a window have no id to compare; hidden bars are found too.
        if (bar->m_hWnd && static_cast<UINT>(bar->GetDlgCtrlID()) == nID)
            return bar;
    }
    return nullptr;
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay)
{
    // The bar is shown without being activated, and the layout must follow because hidden bars
    // take no room.
    pBar->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
    if (bDelay)
        DelayRecalcLayout();
    else
        RecalcLayout();
}

void CFrameWnd::RecalcLayout(BOOL)
{
    // Cleared first, so a direct call also settles a layout that was put off to idle time.
    m_bLayoutPending = FALSE;
    if (!m_hWnd)
        return;
    CRect area;
    GetClientRect(&area);
    LayoutBars(area);
    m_rectPane = area;
    if (HWND pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST))
        ::SetWindowPos(pane, nullptr, area.left, area.top, area.Width(), area.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

// On return, area is what the visible bars have left over.
void CFrameWnd::LayoutBars(CRect& area)
{
    for (CControlBar* bar : m_bars)
    {
        if (bar->m_hWnd && bar->IsWindowVisible())
            PlaceBarAtEdge(bar, area);
    }
}

void CFrameWnd::PlaceBarAtEdge(CControlBar* bar, CRect& area)
{
    DWORD align = bar->GetBarStyle() & CBRS_ALIGN_ANY;
    // A bar without an alignment is laid out along the top.
    BOOL horizontal = (align & CBRS_ORIENT_HORZ) != 0 || align == 0;
    // Only the thickness is used from this size; the length comes from the area still free. In an
    // 800 by 600 client area a top bar 28 high gets the full width, a left bar 40 wide added after
    // it runs from y 28 to 600, and the pane starts at (40, 28).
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

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    // Runs a layout that was put off, so several changes before the next idle time cost a single
    // pass.
    if (m_bLayoutPending)
        RecalcLayout();
    return 0;
}

void CFrameWnd::OnSize(UINT nType, int, int)
{
    Default();
    // A minimized frame has no client area worth laying out; the restore brings another WM_SIZE.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, CMDHANDLERINFO* pHandlerInfo)
{
    // The frame's own handlers come first, so they override the application's for the same
    // command.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CFrameWnd::OnInitMenu(WPARAM wParam, LPARAM)
{
    // A context menu is not the window's menu bar, so its root has to be remembered for the
    // handlers that look up popups.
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
    // A context menu's top level is itself the root and has no parent; other popups are searched
    // for from the root.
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
        // For menu items hwndItem holds the menu handle, not a window. Only a menu attached to an
        // object can draw itself; others fall through to the default handling.
        if (CMenu* menu = CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(item->hwndItem)))
        {
            menu->DrawItem(item);
            return TRUE;
        }
    }
    // Other owner-drawn items are the controls' own business.
    LRESULT result = 0;
    CWnd* child = item ? FromHandlePermanent(item->hwndItem) : nullptr;
    // The control gets its own draw message back first, and the frame itself is excluded so that
    // the message isn't reflected to it.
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
        // Unlike the draw message, WM_MEASUREITEM names no menu, only an item id, hence the
        // search. If two attached menus hold the same id, the first one visited measures it.
        std::vector<HMENU> pending;
        if (root)
            pending.push_back(root);
        while (!pending.empty())
        {
            HMENU menu = pending.back();
            pending.pop_back();
            // A menu without an attached object can't measure, but its submenus are still
            // searched.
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
