// Fuzz entry for the capture region's limits, fed what the stored forms carry: two bytes each
// for the virtual screen's width and height and the primary screen's right and bottom edges,
// then the region's four edges as 32-bit values (the registry key, the stream record and the
// memory block hold them so; an INI section's numbers arrive as the same 32 bits). The stored
// edges are read and held to the screen as the filter reads a stored form, and each edge goes
// through the setters' rule against the opposite edge; every width and height is then taken in
// 32 bits as the filter takes it, so an overflow stops the run under UBSan, and a held region
// that is empty or out of range stops it as well.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "RegionLimits.h"

namespace {

uint16_t Read16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t Read32(const uint8_t* p)
{
    uint32_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// A setter's width: accepted only for an edge in range on the correct side of the held edge.
void SetterStep(int32_t edge, int32_t held, int32_t span)
{
    if (RegionEdgeInRange(edge, span) && RegionEdgeInRange(held, span) && edge < held)
        Require(held - edge > 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 24)
        return 0;
    // A screen is at least one pixel and lies within the virtual screen.
    const int32_t spanX = 1 + Read16(data) % 0x7FFF;
    const int32_t spanY = 1 + Read16(data + 2) % 0x7FFF;
    const int32_t screenRight = 1 + Read16(data + 4) % spanX;
    const int32_t screenBottom = 1 + Read16(data + 6) % spanY;
    const uint32_t stored[4] = {Read32(data + 8), Read32(data + 12), Read32(data + 16), Read32(data + 20)};

    const RegionEdges read = {StoredRegionEdge(stored[0], spanX, 0), StoredRegionEdge(stored[1], spanY, 0),
                              StoredRegionEdge(stored[2], spanX, screenRight),
                              StoredRegionEdge(stored[3], spanY, screenBottom)};
    const RegionEdges held = HoldRegionToScreen(read, screenRight, screenBottom);
    const int32_t width = held.right - held.left;
    const int32_t height = held.bottom - held.top;
    Require(width > 0 && height > 0);
    Require(held.right <= screenRight && held.bottom <= screenBottom);
    Require(held.left >= -spanX - 1 && held.top >= -spanY - 1);

    SetterStep(static_cast<int32_t>(stored[0]), held.right, spanX);
    SetterStep(static_cast<int32_t>(stored[1]), held.bottom, spanY);
    SetterStep(held.left, static_cast<int32_t>(stored[2]), spanX);
    SetterStep(held.top, static_cast<int32_t>(stored[3]), spanY);
    return 0;
}
