/*
 * Checks format blocks and copies state records out of raw bytes, using single-byte reads and
 * memcpy so that the input needs no alignment.
 */
#include "ScrFormatBlock.h"

#include <cstring>

#include "ScrFormatTail.h"

namespace {

// Bitmap header fields by their place in the 40-byte header, little-endian.
constexpr size_t kWidthOffset = 4;
constexpr size_t kHeightOffset = 8;
constexpr size_t kBitCountOffset = 14;
constexpr size_t kCompressionOffset = 16;
constexpr size_t kTailOffset = 40;

uint32_t Read32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

} // namespace

bool ScrIsKscrFormatBlock(const void* block, size_t size, ScrGeometry* geometry)
{
    // The minimum of 52 bytes covers every read below, since the tail starts at 40 and is 12 bytes
    // long.
    if (block == nullptr || size < kScrBitmapHeaderSize)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(block);
    SCR_FORMAT_TAIL tail;
    std::memcpy(&tail, bytes + kTailOffset, sizeof tail);
    const uint32_t bitCount = static_cast<uint32_t>(bytes[kBitCountOffset]) | bytes[kBitCountOffset + 1] << 8;
    if (!ScrIsFormatTail(&tail) || Read32(bytes + kCompressionOffset) != kScrFourCC || bitCount != 24)
        return false;
    const auto width = static_cast<int32_t>(Read32(bytes + kWidthOffset));
    // The signed cast keeps negative heights: the bytes 20 FE FF FF read as 0xFFFFFE20, which
    // becomes -480.
    const auto height = static_cast<int32_t>(Read32(bytes + kHeightOffset));
    return ScrGetGeometry(width, height, bitCount, geometry);
}

bool ScrReadCodecState(const void* bytes, int64_t size, SCR_CODEC_STATE* state)
{
    // Casting the record size keeps the comparison signed, so a negative size is refused.
    if (bytes == nullptr || size < static_cast<int64_t>(sizeof(SCR_CODEC_STATE)))
        return false;
    std::memcpy(state, bytes, sizeof *state);
    return true;
}
