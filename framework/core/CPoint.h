// A point in device or client coordinates.
#pragma once

#include "KfwTypes.h"

// Adds constructors and comparisons to POINT but no data, so a CPoint can be passed wherever Win32
// takes a POINT.
class CPoint : public POINT
{
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int xValue, int yValue) : POINT{xValue, yValue} {}
    CPoint(const POINT& point) : POINT(point) {}

    bool operator==(const POINT& other) const { return x == other.x && y == other.y; }
    bool operator!=(const POINT& other) const { return !(*this == other); }
};
