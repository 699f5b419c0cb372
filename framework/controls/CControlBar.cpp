/*
 * Implements what docked bars share: registration with a frame, border layout, non-client painting
 * and idle updates. On creation a bar enters itself in the list of its parent frame, if it has
 * one, and leaves it when its window or the object goes. The frame then asks CalcFixedLayout for
 * the size. The bar style in m_dwStyle decides which borders exist, and layout, client area and
 * painting must agree on them.
 */
#include "CControlBar.h"

#include "CDC.h"
#include "CFrameWnd.h"
#include "DeviceContexts.h"
#include "KfwMessages.h"

namespace {

// The framework's border thickness around bars.
const int kBorder2 = 2;

} // namespace

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_NCCALCSIZE, OnNcCalcSize)
    ON_MESSAGE(WM_NCPAINT, OnNcPaint)
    ON_REGISTERED_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CControlBar::~CControlBar()
{
    // A destroyed window has already cleared m_pDockSite; otherwise the frame would keep a pointer
    // to a dead bar.
    if (m_pDockSite)
        m_pDockSite->RemoveControlBar(this);
}

void CControlBar::SetBarStyle(DWORD dwStyle)
{
    m_dwStyle = dwStyle;
}

// The CBRS_ bits mean something else to Windows, so a caller passes on only the returned rest as
// window style.
DWORD CControlBar::SplitStyle(DWORD dwStyle)
{
    m_dwStyle = dwStyle & CBRS_ALL;
    return dwStyle & ~CBRS_ALL;
}

BOOL CControlBar::IsFloating() const
{
    // The dock site stays the same when the bar is moved into another window, so a parent other
    // than the site marks it as floating.
    return m_pDockSite && m_hWnd && ::GetParent(m_hWnd) != m_pDockSite->m_hWnd;
}

CFrameWnd* CControlBar::GetParentFrame() const
{
    for (HWND parent = ::GetParent(m_hWnd); parent; parent = ::GetParent(parent))
    {
        if (CFrameWnd* frame = dynamic_cast<CFrameWnd*>(FromHandlePermanent(parent)))
            return frame;
    }
    return nullptr;
}

int CControlBar::OnCreate(LPCREATESTRUCTA)
{
    if (Default() == -1)
        return -1;
    // The parent may be a dialog; the cast then gives null and the bar belongs to no frame's
    // layout.
    m_pDockSite = dynamic_cast<CFrameWnd*>(FromHandlePermanent(::GetParent(m_hWnd)));
    if (m_pDockSite)
        m_pDockSite->AddControlBar(this);
    return 0;
}

void CControlBar::OnDestroy()
{
    if (m_pDockSite)
        m_pDockSite->RemoveControlBar(this);
    m_pDockSite = nullptr;
    Default();
}

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CRect inside;
    CalcInsideRect(inside, bHorz);
    // Insetting a zero rectangle leaves negative extents, and negating them gives the room that
    // borders and margins take. With the default margins and no border lines, a horizontal bar
    // gets 6 by 4.
    CSize size(-inside.Width(), -inside.Height());
    if (bStretch)
    {
        CRect parent;
        ::GetClientRect(::GetParent(m_hWnd), &parent);
        if (bHorz)
            size.cx = parent.Width();
        else
            size.cy = parent.Height();
    }
    return size;
}

void CControlBar::DeflateByBorders(CRect& rect, DWORD style)
{
    if (style & CBRS_BORDER_LEFT)
        rect.left += kBorder2;
    if (style & CBRS_BORDER_TOP)
        rect.top += kBorder2;
    if (style & CBRS_BORDER_RIGHT)
        rect.right -= kBorder2;
    if (style & CBRS_BORDER_BOTTOM)
        rect.bottom -= kBorder2;
}

void CControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const
{
    DeflateByBorders(rect, m_dwStyle);
    if (bHorz)
    {
        rect.left += m_cxLeftBorder;
        rect.top += m_cyTopBorder;
        rect.right -= m_cxRightBorder;
        rect.bottom -= m_cyBottomBorder;
    }
    else
    {
        // A vertical bar turns its margins with it: the left margin goes to the top and the top
        // one to the left. The defaults put 6 pixels above and 2 on either side.
        rect.left += m_cyTopBorder;
        rect.top += m_cxLeftBorder;
        rect.right -= m_cyBottomBorder;
        rect.bottom -= m_cxRightBorder;
    }
}

void CControlBar::DrawBorders(CDC* pDC, CRect& rect)
{
    if (!(m_dwStyle & CBRS_BORDER_ANY))
        return;
    HDC dc = pDC->GetSafeHdc();
    HBRUSH face = ::GetSysColorBrush(COLOR_BTNFACE);
    // A flat frame in the face colour, then the client area shrinks by the borders.
    RECT edge = rect;
    if (m_dwStyle & CBRS_BORDER_LEFT)
    {
        edge.right = edge.left + kBorder2;
        ::FillRect(dc, &edge, face);
        rect.left += kBorder2;
    }
    // Taken again from the rectangle already shrunk, so the next line starts inside the previous
    // one.
    edge = rect;
    if (m_dwStyle & CBRS_BORDER_TOP)
    {
        edge.bottom = edge.top + kBorder2;
        ::FillRect(dc, &edge, face);
        rect.top += kBorder2;
    }
    edge = rect;
    if (m_dwStyle & CBRS_BORDER_RIGHT)
    {
        edge.left = edge.right - kBorder2;
        ::FillRect(dc, &edge, face);
        rect.right -= kBorder2;
    }
    edge = rect;
    if (m_dwStyle & CBRS_BORDER_BOTTOM)
    {
        edge.top = edge.bottom - kBorder2;
        ::FillRect(dc, &edge, face);
        rect.bottom -= kBorder2;
    }
}

// Draws nothing here; a derived bar with a gripper overrides it.
void CControlBar::DrawGripper(CDC*, const CRect&)
{
}

LRESULT CControlBar::OnNcCalcSize(WPARAM, LPARAM lParam)
{
    // The client area is what the bar's borders leave of the window.
    NCCALCSIZE_PARAMS* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
    // Only the framework borders are non-client; the margins stay inside the control.
    RECT& client = params->rgrc[0];
    // The same border bits as in DrawBorders: a side reserved here but not painted there would
    // show stale pixels.
    DWORD style = m_dwStyle;
    if (style & CBRS_BORDER_LEFT)
        client.left += kBorder2;
    if (style & CBRS_BORDER_TOP)
        client.top += kBorder2;
    if (style & CBRS_BORDER_RIGHT)
        client.right -= kBorder2;
    if (style & CBRS_BORDER_BOTTOM)
        client.bottom -= kBorder2;
    // A window narrower than its borders gets an empty client area instead of an inverted one.
    if (client.right < client.left)
        client.right = client.left;
    if (client.bottom < client.top)
        client.bottom = client.top;
    return 0;
}

LRESULT CControlBar::OnNcPaint(WPARAM, LPARAM)
{
    CWindowDC dc(this);
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    CRect window;
    GetWindowRect(&window);
    // A window DC counts from the window's corner. With the window at (100, 50) and the client
    // area at (102, 52) on the screen, the excluded part starts at (2, 2).
    client.OffsetRect(-window.left, -window.top);
    ::ExcludeClipRect(dc.GetSafeHdc(), client.left, client.top, client.right, client.bottom);
    window.OffsetRect(-window.left, -window.top);
    DrawBorders(&dc, window);
    DrawGripper(&dc, window);
    return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    if (!IsWindowVisible())
        return 0;
    // A child window has no owner, so a docked bar goes on to its parent frame; wParam says
    // whether items without a handler are disabled.
    CCmdTarget* target = FromHandlePermanent(::GetWindow(m_hWnd, GW_OWNER));
    if (!target)
        target = GetParentFrame();
    if (target)
        OnUpdateCmdUI(target, static_cast<BOOL>(wParam));
    return 0;
}
