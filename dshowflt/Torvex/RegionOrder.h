// Writes a region through ITorvex in an order that no valid region is refused: each edge
// setter checks the new edge against the opposite edge currently held, so a region moved
// wholly left of (or above) the old one must have its left (top) edge written first, and one
// moved wholly right of (or below) it its right (bottom) edge first.
#pragma once

#include <windows.h>

#include "TorvexE.h"

HRESULT PutRegionOrdered(ITorvex* pTorvex, LONG lLeft, LONG lTop, LONG lRight, LONG lBottom);
