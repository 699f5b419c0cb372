/*
 * Paints a track bar through an off-screen buffer and drives its value tip. OnPaint builds a new
 * memory context and bitmap, has DrawSlider fill them, then copies the result to the window in one
 * step. Mouse moves and the tip timer both ask TipWanted whether the tip should show, but the
 * mouse path also asks the parent for text and places the tip. OnDestroy gives up the timer and
 * the buffer.
 */
#include "CVxVolumeSlider.h"

#include "CPen.h"
#include "CRect.h"
#include "CVxExceptionKinds.h"
#include "DeviceContexts.h"
#include "VxControlNotify.h"

namespace {

// One line in a system colour, with the context's state kept around the pen.
void Line(CDC* pDC, int colorIndex, int x0, int y0, int x1, int y1)
{
    CPen pen(PS_SOLID, 1, ::GetSysColor(colorIndex));
    int saved = pDC->SaveDC();
    pDC->SelectObject(pen.m_hObject);
    ::MoveToEx(*pDC, x0, y0, nullptr);
    ::LineTo(*pDC, x1, y1);
    // The pen has to leave the context before it goes out of scope, since GDI does not delete a
    // pen that is still selected.
    pDC->RestoreDC(saved);
}

} // namespace

BEGIN_MESSAGE_MAP(CVxVolumeSlider, CSliderCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CVxVolumeSlider::~CVxVolumeSlider()
{
    ReleaseBuffer();
    DestroyWindow();
}

void CVxVolumeSlider::ReleaseBuffer()
{
    // The context goes first, because a bitmap still selected into a context cannot be deleted.
    m_memDC.DeleteDC();
    m_bitmap.DeleteObject();
}

BOOL CVxVolumeSlider::NotifyParent(int nCode)
{
    VxNotifyParent(this, static_cast<UINT>(nCode));
    return TRUE;
}

HGDIOBJ CVxVolumeSlider::PrepareBuffer(CDC* pPaintDC)
{
    if (!pPaintDC || !pPaintDC->GetSafeHdc())
        throw CVxInternalException("");
    ReleaseBuffer();
    CRect client;
    GetClientRect(&client);
    // The bitmap is made from the paint context: a new memory context holds a one-pixel monochrome
    // bitmap and would yield a monochrome one.
    if (!m_memDC.CreateCompatibleDC(pPaintDC) ||
        !m_bitmap.CreateCompatibleBitmap(*pPaintDC, client.Width(), client.Height()))
        throw CVxInternalException("");
    return m_memDC.SelectObject(m_bitmap.m_hObject);
}

// Needs PrepareBuffer to have selected the bitmap into m_memDC. The thumb is drawn last so that it
// covers the wedge.
BOOL CVxVolumeSlider::DrawSlider()
{
    CRect client;
    GetClientRect(&client);
    ::FillRect(m_memDC, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    DrawChannel(&m_memDC);
    if (::GetFocus() == m_hWnd)
        ::DrawFocusRect(m_memDC, &client);
    if (m_bShowThumb)
    {
        CRect thumb;
        GetThumbRect(&thumb);
        ::DrawEdge(m_memDC, &thumb, EDGE_RAISED, BF_MIDDLE | BF_RECT);
    }
    return TRUE;
}

BOOL CVxVolumeSlider::DrawChannel(CDC* pDC)
{
    CRect channel;
    GetChannelRect(&channel);
    CRect thumb;
    GetThumbRect(&thumb);
    CRect wedge(channel.left, thumb.top + 2, channel.right, thumb.bottom - 2);
    Line(pDC, COLOR_BTNHIGHLIGHT, wedge.left, wedge.bottom, wedge.right, wedge.bottom);
    // LineTo leaves out its end point, so this line runs to bottom + 1 to fill the corner where
    // the bottom line stopped short.
    Line(pDC, COLOR_BTNHIGHLIGHT, wedge.right, wedge.top - 1, wedge.right, wedge.bottom + 1);
    Line(pDC, COLOR_BTNSHADOW, wedge.left, wedge.bottom - 1, wedge.right, wedge.top);
    return TRUE;
}

void CVxVolumeSlider::OnPaint()
{
    CPaintDC dc(this);
    PrepareBuffer(&dc);
    DrawSlider();
    CRect client;
    GetClientRect(&client);
    dc.BitBlt(0, 0, client.Width(), client.Height(), &m_memDC, 0, 0, SRCCOPY);
}

BOOL CVxVolumeSlider::OnEraseBkgnd(HDC)
{
    // Reports the background as erased, since DrawSlider fills the client area itself and a
    // separate erase would flicker.
    return TRUE;
}

BOOL CVxVolumeSlider::ShowThumb(BOOL bShow)
{
    m_bShowThumb = bShow;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return TRUE;
}

BOOL CVxVolumeSlider::EnableScrollTip(BOOL bEnable)
{
    return m_tip.EnableFor(this, bEnable, kTipTimer, m_nTipTimer);
}

BOOL CVxVolumeSlider::UpdateScrollTip(BOOL bShow)
{
    if (!m_tip.m_hWnd)
        return FALSE;
    if (!bShow)
    {
        m_tip.Show(FALSE);
        return TRUE;
    }
    // The notice is sent synchronously, so a text the parent sets while handling it is already in
    // m_strTipText below.
    NotifyParent(kTipTextCode);
    CRect thumb;
    GetThumbRect(&thumb);
    m_tip.ShowAbove(this, thumb, m_strTipText);
    return TRUE;
}

BOOL CVxVolumeSlider::TipWanted(POINT clientPoint) const
{
    CRect thumb;
    GetThumbRect(&thumb);
    return ::PtInRect(&thumb, clientPoint) || ::GetCapture() == m_hWnd;
}

void CVxVolumeSlider::OnMouseMove(UINT, POINT point)
{
    // The track bar handles the move first, so during a drag the tip is placed from the thumb's
    // new rectangle.
    Default();
    UpdateScrollTip(TipWanted(point));
}

void CVxVolumeSlider::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kTipTimer)
    {
        Default();
        return;
    }
    if (!m_tip.m_hWnd)
        return;
    POINT cursor = {0, 0};
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    // Mouse moves stop once the pointer leaves the window without capture, so the timer is what
    // hides the tip then.
    m_tip.Show(TipWanted(cursor));
}

void CVxVolumeSlider::OnDestroy()
{
    if (m_nTipTimer)
    {
        KillTimer(m_nTipTimer);
        m_nTipTimer = 0;
    }
    ReleaseBuffer();
    Default();
}
