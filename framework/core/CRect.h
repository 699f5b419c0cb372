// A rectangle: left and top inclusive, right and bottom exclusive.
#pragma once

#include "CPoint.h"
#include "CSize.h"

// Adds arithmetic and comparisons to RECT but no data, so Win32 calls can use it directly. Edges
// are stored as given and never swapped, so a reversed rectangle has a negative width or height.
class CRect : public RECT
{
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& rect) : RECT(rect) {}
    // The far corner is the origin plus the size: (10, 20) with 30 by 40 gives right 40 and bottom
    // 60.
    CRect(const POINT& topLeft, const SIZE& size) : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy}
    {
    }

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // Reversed edges count as empty, as does a zero width or height.
    BOOL IsRectEmpty() const { return Width() <= 0 || Height() <= 0; }
    void SetRect(int l, int t, int r, int b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void OffsetRect(int dx, int dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    // The pointer refers to this object, so a call that writes through it changes the rectangle.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    bool operator==(const RECT& other) const
    {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
    bool operator!=(const RECT& other) const { return !(*this == other); }
};
