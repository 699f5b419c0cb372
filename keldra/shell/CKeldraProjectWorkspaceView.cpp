/*
 * Builds a docking pane's three stacked child windows in OnCreate and stacks them again from the
 * bottom up on each size or dock change. Creation can stop half way, so the handlers test the
 * child windows before using them. Commands pass through OnCmdMsg to the list before the base
 * class sees them, and a selection message from the observed model refreshes the tool bar's
 * buttons at once.
 */
#include "CKeldraProjectWorkspaceView.h"

#include "KeldraShellResources.h"
#include "KeldraWorklistMessageIds.h"

namespace {

const COLORREF kPaneImageMask = RGB(0xC0, 0xC0, 0xC0);
const int kPaneImageWidth = 16;
const int kPaneImageHeight = 15;

} // namespace

BEGIN_MESSAGE_MAP(CKeldraProjectWorkspaceView, SECControlBar)
    ON_WM_CREATE()
    ON_MESSAGE(WM_SETFOCUS, OnSetFocus)
END_MESSAGE_MAP()

CKeldraProjectWorkspaceView::CKeldraProjectWorkspaceView() = default;

CKeldraProjectWorkspaceView::~CKeldraProjectWorkspaceView()
{
    // The window goes before the list object is deleted, so the list's C++ object outlives its own
    // child window.
    DestroyWindow();
    delete m_list;
}

int CKeldraProjectWorkspaceView::OnCreate(LPCREATESTRUCTA)
{
    if (Default() == -1)
        return -1;
    m_list = new CKeldraProjectThumbnailView;
    // m_list is already set when this fails: the destructor still deletes it, and the other
    // methods test m_hWnd as well as the pointer. Returning -1 makes the creation of the whole
    // pane fail.
    if (!m_list->CreateView(this, ID_KELDRA_WORKLIST_LIST))
        return -1;
    if (!m_separator.Create("", WS_CHILD | WS_VISIBLE | SS_ETCHEDHORZ, CRect(0, 0, 0, 0), this,
                            ID_KELDRA_WORKLIST_SEPARATOR))
        return -1;
    return CreateToolBar() ? 0 : -1;
}

BOOL CKeldraProjectWorkspaceView::CreateToolBar()
{
    if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_TOOLTIPS | CBRS_FLYBY,
                            CRect(0, 0, 0, 0), ID_KELDRA_WORKLIST_PANE_TOOLS) ||
        !m_toolBar.LoadToolBar(IDR_KELDRA_WORKLIST_PANE_BAR))
        return FALSE;
    const int count = m_toolBar.GetCount();
    if (!m_normalImages.CreateFromBitmap(IDB_KELDRA_WORKLIST_PANE_BAR_NORMAL, kPaneImageWidth, kPaneImageHeight, count,
                                         kPaneImageMask, ILC_COLOR24 | ILC_MASK) ||
        !m_hotImages.CreateFromBitmap(IDB_KELDRA_WORKLIST_PANE_BAR_HOT, kPaneImageWidth, kPaneImageHeight, count,
                                      kPaneImageMask, ILC_COLOR24 | ILC_MASK))
        return FALSE;
    // The control only borrows the two image lists, so they are members that must live as long as
    // the bar uses them.
    m_toolBar.SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_normalImages.GetSafeHandle()));
    m_toolBar.SendMessage(TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(m_hotImages.GetSafeHandle()));
    // The bar is as high as its buttons. It stays the pane's child (the framework's SetOwner
    // would make the main window its parent): its commands reach the list through the pane.
    CRect button;
    m_toolBar.GetItemRect(0, &button);
    CRect bar;
    m_toolBar.GetWindowRect(&bar);
    // Only the height set here lasts: OnSizedOrDocked reads it back from the window and chooses
    // position and width itself.
    m_toolBar.SetWindowPos(nullptr, 0, 0, bar.Width(), button.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

void CKeldraProjectWorkspaceView::OnSizedOrDocked(int, int, BOOL, int)
{
    if (!m_list || !m_list->m_hWnd || !m_separator.m_hWnd || !m_toolBar.m_hWnd)
        return;
    CRect inside;
    GetInsideRect(inside);
    CRect bar;
    m_toolBar.GetWindowRect(&bar);
    // Worked out from the bottom up. With an inside area from 0 to 300, a bar 22 high and an edge
    // of 2, the bar starts at 278, the line at 276, and the list gets the 276 above.
    const int barTop = inside.bottom - bar.Height();
    const int separatorTop = barTop - ::GetSystemMetrics(SM_CYEDGE);
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    m_list->SetWindowPos(nullptr, inside.left, inside.top, inside.Width(), separatorTop - inside.top, flags);
    m_separator.SetWindowPos(nullptr, inside.left, separatorTop, inside.Width(), barTop - separatorTop, flags);
    m_toolBar.SetWindowPos(nullptr, inside.left, barTop, inside.Width(), bar.Height(), flags);
    // Every child moved or changed size, and the list centres its empty-list text: all of them
    // paint again, not only what the new size uncovers.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

LRESULT CKeldraProjectWorkspaceView::OnSetFocus(WPARAM, LPARAM)
{
    // The pane keeps no focus for itself, so keyboard input goes to the list as soon as there is
    // one.
    if (m_list && m_list->m_hWnd)
        m_list->SetFocus();
    return 0;
}

BOOL CKeldraProjectWorkspaceView::OnCmdMsg(UINT nID, int nCode, void* pExtra, CMDHANDLERINFO* pHandlerInfo)
{
    // A command the list handles ends here; one it declines goes on to the base class. Button
    // state queries take the same route.
    if (m_list && m_list->m_hWnd && m_list->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return SECControlBar::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

const VXOBSERVERMAPENTRY* CKeldraProjectWorkspaceView::GetObserverMap() const
{
    // Static because the caller receives a pointer to the table, which must stay valid after the
    // return.
    static const VXOBSERVERMAPENTRY map[] = {
        VX_OBSERVER_ENTRY(WorklistSelectionChangedMessageId, CKeldraProjectWorkspaceView, OnSelectionChanged),
        VX_OBSERVER_MAP_END};
    return map;
}

void CKeldraProjectWorkspaceView::OnSelectionChanged(stingray::foundation::ISubject*, stingray::foundation::IMessage*)
{
    if (!m_toolBar.m_hWnd)
        return;
    // FALSE keeps buttons that find no handler from being disabled by this refresh.
    m_toolBar.OnUpdateCmdUI(CWnd::FromHandle(::GetAncestor(m_hWnd, GA_ROOT)), FALSE);
}
