// Reading and writing the little-endian fields of a coded frame at any
// byte offset (entries are not aligned).
#pragma once

#include "ScrFrame.h"

#include <cstdint>

inline void ScrPutU16(uint8_t* at, uint32_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

inline void ScrPutU32(uint8_t* at, uint32_t value)
{
    ScrPutU16(at, value & 0xFFFFu);
    ScrPutU16(at + 2, value >> 16);
}

inline uint16_t ScrGetU16(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

inline uint32_t ScrGetU32(const uint8_t* at)
{
    return ScrGetU16(at) | (static_cast<uint32_t>(ScrGetU16(at + 2)) << 16);
}

// Address of table entry `index` of the frame that starts at `frame`.
inline uint8_t* ScrEntryAt(uint8_t* frame, uint32_t index)
{
    return frame + kScrFrameCountBytes + kScrRectEntryBytes * index;
}

inline SCR_RECT_ENTRY ScrReadEntry(const uint8_t* frame, uint32_t index)
{
    const uint8_t* at = frame + kScrFrameCountBytes + kScrRectEntryBytes * index;
    SCR_RECT_ENTRY entry;
    entry.left = ScrGetU16(at);
    entry.top = ScrGetU16(at + 2);
    entry.right = ScrGetU16(at + 4);
    entry.bottom = ScrGetU16(at + 6);
    entry.bytes = ScrGetU32(at + 8);
    return entry;
}
