// The limits that keep the capture region's arithmetic in range. A region edge comes from a
// setter or a stored form (the registry key, the stream record, an INI section, the memory
// block) as any 32-bit value; one further from the source's origin than the virtual screen
// reaches is out of range, so every width, height and edge step taken from in-range edges stays
// far inside 32 bits. Portable: the filter and the fuzz target of its stored forms use the same
// rules.
#pragma once

#include <cstdint>

struct RegionEdges
{
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// True when an edge lies within -span..span: span is the virtual screen's width for a
// horizontal edge and its height for a vertical one.
bool RegionEdgeInRange(int64_t edge, int32_t span);

// An edge as a stored form holds it: one out of range reads as its missing value, as a stored
// enumeration outside its range does.
int32_t StoredRegionEdge(uint32_t stored, int32_t span, int32_t missing);

// A stored region held to the screen (0, 0, screenRight, screenBottom): its right and bottom
// edges no further than the screen's, its left and top edges at least one before them. The
// edges are in range; the steps are taken in 64 bits.
RegionEdges HoldRegionToScreen(const RegionEdges& region, int32_t screenRight, int32_t screenBottom);
