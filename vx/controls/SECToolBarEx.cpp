/*
 * Reserves room for a gripper and paints the edges of a docked tool bar. CalcInsideRect keeps the
 * buttons clear of the strip that DrawGripper paints, so the two must agree on when a gripper
 * exists: the style bit is set and the bar is not floating. DrawBorders takes the border sides off
 * the rectangle it is given, so its caller goes on with what is left.
 */
#include "SECToolBarEx.h"

#include "CDC.h"

namespace {

// The framework's double border, the room a bordered side takes.
const int kBorder2 = 2;
// The room the gripper takes at the leading edge.
const int kGripperRoom = 7;

// Takes a size where FillRect takes edges; the right and bottom edges are excluded, so exactly cx
// by cy pixels are filled. The system brush is shared and must not be deleted.
void FillSolid(HDC dc, int x, int y, int cx, int cy, int colorIndex)
{
    RECT rect = {x, y, x + cx, y + cy};
    ::FillRect(dc, &rect, ::GetSysColorBrush(colorIndex));
}

} // namespace

void SECToolBarEx::CalcInsideRect(CRect& rect, BOOL bHorz) const
{
    SECToolBar::CalcInsideRect(rect, bHorz);
    if ((m_dwStyle & CBRS_GRIPPER) && !IsFloating())
    {
        // A horizontal bar loses 7 pixels at the left, so an inside left of 2 becomes 9; a
        // vertical one loses them at the top.
        if (bHorz)
            rect.left += kGripperRoom;
        else
            rect.top += kGripperRoom;
    }
}

void SECToolBarEx::DrawBorders(CDC* pDC, CRect& rect)
{
    DWORD style = m_dwStyle;
    if (IsFloating() || !(style & CBRS_BORDER_ANY))
        return;
    HDC dc = pDC->GetSafeHdc();
    int width = rect.Width();
    int height = rect.Height();
    // The upright lines leave the corners to the horizontal ones.
    int top = rect.top + ((style & CBRS_BORDER_TOP) ? kBorder2 : 0);
    int bottom = rect.bottom - ((style & CBRS_BORDER_BOTTOM) ? kBorder2 : 0);
    // In 3-D style the right and bottom shadows move in one pixel to leave the outermost one for
    // the highlight: at width 100 the shadow is at x = 98 and the highlight at 99. Without it the
    // shadow is at 99.
    int inset = (style & CBRS_BORDER_3D) ? 1 : 0;
    if (style & CBRS_BORDER_LEFT)
        FillSolid(dc, 0, top, 1, bottom - top, COLOR_BTNSHADOW);
    if (style & CBRS_BORDER_TOP)
        FillSolid(dc, 0, 0, width, 1, COLOR_BTNSHADOW);
    if (style & CBRS_BORDER_RIGHT)
        FillSolid(dc, width - 1 - inset, top, 1, bottom - top, COLOR_BTNSHADOW);
    if (style & CBRS_BORDER_BOTTOM)
        FillSolid(dc, 0, height - 1 - inset, width, 1, COLOR_BTNSHADOW);
    if (style & CBRS_BORDER_3D)
    {
        if (style & CBRS_BORDER_LEFT)
            FillSolid(dc, 1, top, 1, bottom - top, COLOR_BTNHIGHLIGHT);
        if (style & CBRS_BORDER_TOP)
            FillSolid(dc, 0, 1, width, 1, COLOR_BTNHIGHLIGHT);
        if (style & CBRS_BORDER_RIGHT)
            FillSolid(dc, width - 1, top, 1, bottom - top, COLOR_BTNHIGHLIGHT);
        if (style & CBRS_BORDER_BOTTOM)
            FillSolid(dc, 0, height - 1, width, 1, COLOR_BTNHIGHLIGHT);
    }
    DeflateByBorders(rect, style);
}

void SECToolBarEx::DrawGripper(CDC* pDC, const CRect& rect)
{
    HDC dc = pDC->GetSafeHdc();
    ::FillRect(dc, &rect, ::GetSysColorBrush(COLOR_BTNFACE));
    // The test comes after the fill, so the background is painted even when there is no gripper.
    if (!(m_dwStyle & CBRS_GRIPPER) || IsFloating())
        return;
    // A three-pixel raised bar: lit top and left, shaded bottom and right.
    RECT bar;
    // The gripper stands across the bar's direction: upright on a horizontal bar, covering x from
    // left + 2 to left + 4, and lying flat on a vertical one.
    if (IsHorizontal())
        bar = RECT{rect.left + 2, rect.top + m_cyTopBorder, rect.left + 5, rect.bottom - m_cyBottomBorder};
    else
        bar = RECT{rect.left + m_cyTopBorder, rect.top + 2, rect.right - m_cyBottomBorder, rect.top + 5};
    FillSolid(dc, bar.left, bar.top, bar.right - bar.left - 1, 1, COLOR_BTNHIGHLIGHT);
    FillSolid(dc, bar.left, bar.top, 1, bar.bottom - bar.top - 1, COLOR_BTNHIGHLIGHT);
    // The shadows are drawn last at full length, so they own the two corners where light and shade
    // meet.
    FillSolid(dc, bar.right - 1, bar.top, 1, bar.bottom - bar.top, COLOR_BTNSHADOW);
    FillSolid(dc, bar.left, bar.bottom - 1, bar.right - bar.left, 1, COLOR_BTNSHADOW);
}
