// Byte layout of one coded KSCR frame: a rectangle count, a table of
// rectangle entries and the rectangles' image streams back to back.
// All integers are little-endian; the layout is the same on every build.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// One changed rectangle: columns left..right-1 and buffer rows top..bottom-1
// (buffer order: row 0 is the first row in memory), and the length of its
// image stream.
struct SCR_RECT_ENTRY
{
    uint16_t left;
    uint16_t top;
    uint16_t right;
    uint16_t bottom;
    uint32_t bytes;
};

// The start of a coded frame; `count` entries follow, then the streams.
struct SCR_FRAME
{
    uint16_t count;
    SCR_RECT_ENTRY entries[1];
};

#pragma pack(pop)

static_assert(sizeof(SCR_RECT_ENTRY) == 12, "SCR_RECT_ENTRY is 12 bytes");
static_assert(offsetof(SCR_RECT_ENTRY, bytes) == 8, "SCR_RECT_ENTRY byte count at offset 8");
static_assert(offsetof(SCR_FRAME, entries) == 2, "entries follow the 16-bit count");

// Bytes taken by the count field and by one table entry.
constexpr uint32_t kScrFrameCountBytes = 2;
constexpr uint32_t kScrRectEntryBytes = 12;
