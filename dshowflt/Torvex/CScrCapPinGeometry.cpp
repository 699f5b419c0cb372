// Source geometry of the capture pin: the visible rectangle of the source, the tracking of a
// moved or resized window, the overlap by other windows and the fill of uncovered strips.
#include "CScrCapPin.h"

#include "WindowGeometry.h"

namespace {

// A null handle, a destroyed window and a hidden one all give FALSE. A minimized window still
// counts as visible to Windows, so the callers test IsIconic separately.
BOOL IsShownWindow(HWND hWnd)
{
    return hWnd != NULL && IsWindow(hWnd) && IsWindowVisible(hWnd);
}

LONG Width(const RECT& rc)
{
    return rc.right - rc.left;
}
LONG Height(const RECT& rc)
{
    return rc.bottom - rc.top;
}

} // namespace

// Decides which of the two refresh paths RefreshVisibleRect takes. Either setting alone is enough:
// capturing the overlapping windows needs the full rectangle even when the window option asks for
// the visible part.
BOOL CScrCapPin::UseWholeWindowForm() const
{
    return m_WndCapOption == CAPTUREOPTION_ALL_WINDOW || m_OnSourceAreaChange == AREACHANGE_CAPTURE_OTHER_WINDOWS;
}

void CScrCapPin::RefreshVisibleRect()
{
    if (UseWholeWindowForm())
        GetAllWindow();
    else
        GetVisibleWindow();
}

RECT CScrCapPin::CurrentSourceRect() const
{
    // Seeded with the last known rectangle, so a query that leaves rc alone reads as a window that
    // has not moved.
    RECT rc = m_rcPreviousRect;
    ::GetAllWindow(WindowFromLong(m_lWndHandle), m_CaptSource, &rc);
    return rc;
}

void CScrCapPin::GetAllWindow()
{
    const HWND hWnd = WindowFromLong(m_lWndHandle);
    if (IsShownWindow(hWnd))
    {
        // A minimized window keeps the last rectangle, since its iconic position says nothing
        // about the area to capture.
        if (IsIconic(hWnd))
            return;
        if (m_bTrackWindow)
            GetWindowOffsets();
        ::GetAllWindow(hWnd, m_CaptSource, &m_rcVisibleWnd);
    }
    else if (m_CaptSource == CAPTURE_FULLSCREEN)
    {
        // Reached when no shown window is set. Any source other than the full screen leaves the
        // visible rectangle as it was.
        m_rcVisibleWnd = m_rcOrgnRect;
    }
}

void CScrCapPin::GetVisibleWindow()
{
    const HWND hWnd = WindowFromLong(m_lWndHandle);
    if (IsShownWindow(hWnd) && !IsIconic(hWnd))
    {
        if (m_bTrackWindow)
            GetWindowOffsets();
        ::GetVisibleWindow(hWnd, m_CaptSource, &m_rcVisibleWnd);
        // With tracking on, GetWindowOffsets has just stored the overlap measured from the
        // window's own edges. Taking off the overlap found by FindInitOverlay leaves the change
        // since the stream began: 20 covered at the start and 50 now gives 30.
        m_WindowOffsets.nTopWindowOverlay -= m_lInitTopOverlay;
        m_WindowOffsets.nLeftWindowOverlay -= m_lInitLeftOverlay;
        m_WindowOffsets.nRightWindowOverlay -= m_lInitRightOverlay;
        m_WindowOffsets.nBottomWindowOverlay -= m_lInitBottomOverlay;
    }
    else if (m_CaptSource == CAPTURE_FULLSCREEN)
    {
        m_rcVisibleWnd = m_rcOrgnRect;
    }
}

// Compares the source's present rectangle with m_rcPreviousRect, adds the difference to the
// running move and resize totals, then measures the overlap afresh. The move and resize fields are
// therefore sums since OnThreadCreate cleared them, while the overlay fields hold one measurement.
void CScrCapPin::GetWindowOffsets()
{
    try
    {
        const HWND hWnd = WindowFromLong(m_lWndHandle);
        const RECT p = m_rcPreviousRect;
        const RECT c = CurrentSourceRect();
        _tagWINDOWOFFSETS& o = m_WindowOffsets;
        o.bOffScreen = FALSE;
        const BOOL sameSize = Width(c) == Width(p) && Height(c) == Height(p);
        if (sameSize)
        {
            if (c.left != p.left && c.top != p.top && c.right != p.right && c.bottom != p.bottom)
            {
                o.nLeftMove += c.left - p.left;
                o.nRightMove += c.right - p.right;
                o.nTopMove += c.top - p.top;
                o.nBottomMove += c.bottom - p.bottom;
            }
        }
        else
        {
            // Each axis counts only when its own length changed. Dragging the left edge from 100
            // to 120 with the right edge fixed adds 20 to nLeftResize and 0 to nRightResize.
            if (Height(c) != Height(p))
            {
                o.nTopResize += c.top - p.top;
                o.nBottomResize += c.bottom - p.bottom;
            }
            if (Width(c) != Width(p))
            {
                o.nLeftResize += c.left - p.left;
                o.nRightResize += c.right - p.right;
            }
            CallNotify(NOTIFY_AREACHANGE);
        }
        // Advancing the reference makes each difference count once, even when DrawOnDC refreshes a
        // second time within the same frame.
        m_rcPreviousRect = c;

        const CaptureSourceConstants area =
            m_CaptSource == CAPTURE_ACTIVECLIENT ? CAPTURE_ACTIVECLIENT : CAPTURE_ACTIVEWINDOW;
        RECT box = c;
        // Without a usable clip the box equals the source, so the four overlays below come out as
        // 0.
        if (hWnd == NULL || !IsWindow(hWnd) || !VisibleClipRect(hWnd, area, c, &box))
            box = c;
        const RECT screen = ScreenRect();
        if ((c.left < 0 || c.top < 0 || c.right > screen.right || c.bottom > screen.bottom) &&
            m_OnSourceAreaChange != AREACHANGE_CAPTURE_OTHER_WINDOWS)
            o.bOffScreen = TRUE;
        // Covered left and top edges give positive numbers, covered right and bottom edges
        // negative ones. A source from 100 to 500 that is visible from 130 to 450 has a left
        // overlay of 30 and a right overlay of -50.
        const LONG left = box.left - c.left;
        const LONG right = box.right - c.right;
        const LONG top = box.top - c.top;
        const LONG bottom = box.bottom - c.bottom;
        const BOOL changed = left != o.nLeftWindowOverlay || right != o.nRightWindowOverlay ||
                             top != o.nTopWindowOverlay || bottom != o.nBottomWindowOverlay;
        o.nLeftWindowOverlay = left;
        o.nRightWindowOverlay = right;
        o.nTopWindowOverlay = top;
        o.nBottomWindowOverlay = bottom;
        if (changed)
            CallNotify(NOTIFY_AREACHANGE);
    }
    catch (...)
    {
    }
}

// Records how much of the source is already covered when the stream starts. SourceOrigin and
// GetVisibleWindow use these four numbers as their zero point. When VisibleClipRect fails they
// keep their earlier values and the visible rectangle becomes the whole source.
void CScrCapPin::FindInitOverlay()
{
    const HWND hWnd = WindowFromLong(m_lWndHandle);
    const CaptureSourceConstants area =
        m_CaptSource == CAPTURE_ACTIVECLIENT ? CAPTURE_ACTIVECLIENT : CAPTURE_ACTIVEWINDOW;
    const RECT base = SourceBaseRect(hWnd, area);
    RECT visible = base;
    if (VisibleClipRect(hWnd, area, base, &visible))
    {
        m_lInitTopOverlay = visible.top - base.top;
        m_lInitBottomOverlay = visible.bottom - base.bottom;
        m_lInitLeftOverlay = visible.left - base.left;
        m_lInitRightOverlay = visible.right - base.right;
    }
    m_rcVisibleWnd = visible;
}

void CScrCapPin::FillUncoveredStrips()
{
    const _tagWINDOWOFFSETS& o = m_WindowOffsets;
    if (m_OnSourceAreaChange == AREACHANGE_CAPTURE_OTHER_WINDOWS && !o.bOffScreen)
        return;
    // Nothing to paint when no edge has moved inwards and none is covered beyond the starting
    // state. Growth also ends here, because it gives the resize totals the opposite signs.
    if (o.nBottomResize >= 0 && o.nTopResize <= 0 && o.nRightResize >= 0 && o.nLeftResize <= 0 &&
        o.nBottomWindowOverlay >= 0 && o.nTopWindowOverlay <= 0 && o.nRightWindowOverlay >= 0 &&
        o.nLeftWindowOverlay <= 0)
        return;
    const LONG w = m_pbiBitmap->biWidth;
    const LONG h = m_pbiBitmap->biHeight;
    if (o.nLeftResize > 0 || o.nLeftWindowOverlay > 0)
    {
        RECT rc = {0, 0, o.nLeftResize, h};
        // InflateRect moves both vertical edges outwards. With a resize of 10, an overlay of 30
        // and m_lLeft at 5, the strip 0 to 10 becomes -25 to 35, and GDI clips the negative part.
        if (o.nLeftWindowOverlay > 0 && o.nLeftWindowOverlay > m_lLeft)
            InflateRect(&rc, o.nLeftWindowOverlay - m_lLeft, 0);
        FillRect(m_surface.MemoryDC(), &rc, m_hBrush);
    }
    if (o.nTopResize > 0 || o.nTopWindowOverlay > 0)
    {
        RECT rc = {0, 0, w, o.nTopResize};
        if (o.nTopWindowOverlay > 0 && o.nTopWindowOverlay > m_lTop)
            InflateRect(&rc, 0, o.nTopWindowOverlay - m_lTop);
        FillRect(m_surface.MemoryDC(), &rc, m_hBrush);
    }
    if (o.nRightResize < 0 || o.nRightWindowOverlay < 0)
    {
        // The negative resize is counted back from the right border: a width of 640 and a resize
        // of -40 fill columns 600 to 640.
        RECT rc = {w + o.nRightResize, 0, w, h};
        if (o.nRightWindowOverlay < 0 && -o.nRightWindowOverlay > Width(m_rcOrgnRect) - m_lRight)
            rc.left += o.nRightWindowOverlay;
        FillRect(m_surface.MemoryDC(), &rc, m_hBrush);
    }
    if (o.nBottomResize < 0 || o.nBottomWindowOverlay < 0)
    {
        RECT rc = {0, h + o.nBottomResize, w, h};
        if (o.nBottomWindowOverlay < 0 && -o.nBottomWindowOverlay > Height(m_rcOrgnRect) - m_lBottom)
            rc.top += o.nBottomWindowOverlay;
        FillRect(m_surface.MemoryDC(), &rc, m_hBrush);
    }
}
