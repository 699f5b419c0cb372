#include "SECControlBar.h"

#include "DeviceContexts.h"

namespace {

const char kPaneClass[] = "SECControlBar";
const int kMargin = 2;

} // namespace

BEGIN_MESSAGE_MAP(SECControlBar, CControlBar)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

SECControlBar::~SECControlBar()
{
    DestroyWindow();
}

BOOL SECControlBar::Create(CWnd* pParentWnd, LPCSTR lpszWindowName, DWORD dwStyle, DWORD dwExStyle, UINT nID)
{
    if (!RegisterFrameworkClass(kPaneClass, CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)))
        return FALSE;
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
    DWORD windowStyle = SplitStyle(dwStyle) | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    return CreateEx(dwExStyle, kPaneClass, lpszWindowName, windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

int SECControlBar::TitleHeight() const
{
    return ::GetSystemMetrics(SM_CYSMCAPTION);
}

void SECControlBar::GetInsideRect(CRect& rect) const
{
    GetClientRect(&rect);
    rect.SetRect(rect.left + kMargin, rect.top + TitleHeight() + kMargin, rect.right - kMargin, rect.bottom - kMargin);
    if (rect.right < rect.left)
        rect.right = rect.left;
    if (rect.bottom < rect.top)
        rect.bottom = rect.top;
}

void SECControlBar::OnSizedOrDocked(int, int, BOOL, int)
{
    HWND child = ::GetWindow(m_hWnd, GW_CHILD);
    if (!child)
        return;
    CRect inside;
    GetInsideRect(inside);
    ::SetWindowPos(child, nullptr, inside.left, inside.top, inside.Width(), inside.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

CSize SECControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // A pane has no size of its own; the docking frame gives it its share and thickness.
    CSize size(kDefaultSize, kDefaultSize);
    if (bStretch)
    {
        CSize full = CControlBar::CalcFixedLayout(TRUE, bHorz);
        if (bHorz)
            size.cx = full.cx;
        else
            size.cy = full.cy;
    }
    return size;
}

void SECControlBar::OnUpdateCmdUI(CCmdTarget*, BOOL)
{
    // The children update their own commands.
}

BOOL SECControlBar::OnCmdMsg(UINT nID, int nCode, void* pExtra, CMDHANDLERINFO* pHandlerInfo)
{
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    {
        CWnd* target = FromHandlePermanent(child);
        if (target && target->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    }
    return CControlBar::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void SECControlBar::OnSize(UINT, int cx, int cy)
{
    Default();
    OnSizedOrDocked(cx, cy, IsFloating(), 0);
    Invalidate();
}

void SECControlBar::OnPaint()
{
    CPaintDC dc(this);
    CRect band;
    GetClientRect(&band);
    band.bottom = band.top + TitleHeight();
    HDC hdc = dc.GetSafeHdc();
    ::FillRect(hdc, &band, ::GetSysColorBrush(COLOR_INACTIVECAPTION));
    char title[128] = "";
    ::GetWindowTextA(m_hWnd, title, sizeof title);
    ::SetBkMode(hdc, TRANSPARENT);
    ::SetTextColor(hdc, ::GetSysColor(COLOR_INACTIVECAPTIONTEXT));
    HGDIOBJ oldFont = ::SelectObject(hdc, ::GetStockObject(DEFAULT_GUI_FONT));
    band.left += kMargin * 2;
    ::DrawTextA(hdc, title, -1, &band, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    ::SelectObject(hdc, oldFont);
}

BOOL SECControlBar::OnEraseBkgnd(HDC hDC)
{
    // The whole client area: the pane clips its children out of its own erase, so they do not
    // flicker, and a transparent child (a flat tool bar) asks for its background with its own
    // context, moved to the pane's origin, where the face must reach under the child.
    CRect client;
    GetClientRect(&client);
    ::FillRect(hDC, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    return TRUE;
}
