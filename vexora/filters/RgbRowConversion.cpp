/*
 * Turns one row of 32-, 16- or 8-bit pixels into blue, green and red bytes, with a loop of its own
 * for each layout. Source and destination advance separately by their pixel sizes, and padding at
 * the end of a row is neither read nor written.
 */
#include "RgbRowConversion.h"

namespace {

inline uint8_t Widen5(unsigned v)
{
    // 0x10 gives 0x80 | 0x04 = 0x84.
    return static_cast<uint8_t>((v << 3) | (v >> 2));
}

inline uint8_t Widen6(unsigned v)
{
    return static_cast<uint8_t>((v << 2) | (v >> 4));
}

inline unsigned ReadWord(const uint8_t* p)
{
    // Joining single bytes, low byte first, works for a source at any alignment.
    return static_cast<unsigned>(p[0]) | (static_cast<unsigned>(p[1]) << 8);
}

} // namespace

unsigned RgbSourceBitCount(RgbSourceLayout layout)
{
    switch (layout)
    {
    case RgbSourceLayout::Rgb32:
        return 32;
    case RgbSourceLayout::Rgb8:
        return 8;
    case RgbSourceLayout::Rgb565:
    case RgbSourceLayout::Rgb555:
        break;
    }
    return 16;
}

size_t DibStride(long width, unsigned bitCount)
{
    // Five pixels of 24 bits are 120 bits: (120 + 31) / 32 = 4 words, so 16 bytes. A negative
    // width would become a huge one in the cast.
    return ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
}

void ConvertRowToRgb24(RgbSourceLayout layout, const uint8_t* src, uint8_t* dst, long width,
                       const RgbColourTable& table)
{
    switch (layout)
    {
    case RgbSourceLayout::Rgb32:
        for (long x = 0; x < width; x++, src += 4, dst += 3)
        {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
        }
        break;
    case RgbSourceLayout::Rgb565:
        for (long x = 0; x < width; x++, src += 2, dst += 3)
        {
            const unsigned w = ReadWord(src);
            dst[0] = Widen5(w & 0x1F);
            dst[1] = Widen6((w >> 5) & 0x3F);
            // Red has the top five bits: 0xF800 gives 0, 0, 0xFF.
            dst[2] = Widen5((w >> 11) & 0x1F);
        }
        break;
    case RgbSourceLayout::Rgb555:
        for (long x = 0; x < width; x++, src += 2, dst += 3)
        {
            const unsigned w = ReadWord(src);
            // The top bit of the word is ignored, so 0x8000 is black.
            dst[0] = Widen5(w & 0x1F);
            dst[1] = Widen5((w >> 5) & 0x1F);
            dst[2] = Widen5((w >> 10) & 0x1F);
        }
        break;
    case RgbSourceLayout::Rgb8:
        for (long x = 0; x < width; x++, src++, dst += 3)
        {
            const uint8_t black[4] = {0, 0, 0, 0};
            // The default table has no entries, so its null pointer is never read and the row
            // comes out black.
            const uint8_t* entry = *src < table.entries ? table.colours + size_t{*src} * 4 : black;
            dst[0] = entry[0];
            dst[1] = entry[1];
            dst[2] = entry[2];
        }
        break;
    }
}
