/*
 * Checks stored region edges against a span and holds a region to the screen's right and bottom.
 */
#include "RegionLimits.h"

#include <algorithm>

bool RegionEdgeInRange(int64_t edge, int32_t span)
{
    // A negative span counts as 0, so only edge 0 passes.
    const int64_t reach = std::max<int64_t>(span, 0);
    return edge >= -reach && edge <= reach;
}

int32_t StoredRegionEdge(uint32_t stored, int32_t span, int32_t missing)
{
    // Edges may be negative: 0xFFFFFFF6 reads as -10, in range for span 1920.
    const int32_t edge = static_cast<int32_t>(stored);
    return RegionEdgeInRange(edge, span) ? edge : missing;
}

RegionEdges HoldRegionToScreen(const RegionEdges& region, int32_t screenRight, int32_t screenBottom)
{
    const int64_t right = std::min<int64_t>(region.right, screenRight);
    const int64_t bottom = std::min<int64_t>(region.bottom, screenBottom);
    // Uses the limited right: with 1920, a left of 2000 becomes 1919, keeping one pixel of width.
    const int64_t left = std::min<int64_t>(region.left, right - 1);
    const int64_t top = std::min<int64_t>(region.top, bottom - 1);
    return RegionEdges{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                       static_cast<int32_t>(bottom)};
}
