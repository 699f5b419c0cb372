#include "SECFloatingBarWnd.h"

#include "SECFrameWnd.h"

namespace {

const char kFloatClass[] = "SECFloatingBarWnd";
const DWORD kFloatStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
const DWORD kFloatExStyle = WS_EX_TOOLWINDOW;

} // namespace

BEGIN_MESSAGE_MAP(SECFloatingBarWnd, CWnd)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

SECFloatingBarWnd::~SECFloatingBarWnd()
{
    DestroyWindow();
}

BOOL SECFloatingBarWnd::Create(SECFrameWnd* pFrame, CControlBar* pBar, POINT point)
{
    if (!RegisterFrameworkClass(kFloatClass, CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)))
        return FALSE;
    char title[128] = "";
    ::GetWindowTextA(pBar->m_hWnd, title, sizeof title);
    if (!CreateEx(kFloatExStyle, kFloatClass, title, kFloatStyle, point.x, point.y, 10, 10, pFrame->m_hWnd, nullptr))
        return FALSE;
    m_pFrame = pFrame;
    m_pBar = pBar;
    ::SetParent(pBar->m_hWnd, m_hWnd);
    FitToBar();
    return TRUE;
}

void SECFloatingBarWnd::FitToBar()
{
    if (!m_pBar)
        return;
    CSize size = m_pBar->CalcFixedLayout(FALSE, TRUE);
    RECT outer = {0, 0, size.cx, size.cy};
    ::AdjustWindowRectEx(&outer, kFloatStyle, FALSE, kFloatExStyle);
    SetWindowPos(nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_pBar->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void SECFloatingBarWnd::ReleaseBar()
{
    if (m_pBar && m_pBar->m_hWnd)
        ::SetParent(m_pBar->m_hWnd, m_pFrame->m_hWnd);
    m_pBar = nullptr;
    ShowWindow(SW_HIDE);
}

BOOL SECFloatingBarWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The bar's commands are the frame's.
    m_pFrame->SendMessage(WM_COMMAND, wParam, lParam);
    return TRUE;
}

BOOL SECFloatingBarWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    *pResult = m_pFrame->SendMessage(WM_NOTIFY, wParam, lParam);
    return TRUE;
}

void SECFloatingBarWnd::OnClose()
{
    if (m_pBar)
        m_pFrame->ShowControlBar(m_pBar, FALSE, FALSE);
}
