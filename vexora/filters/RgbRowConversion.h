// Conversion of one row of RGB pixels to 24-bit BGR (the byte order of a 24-bit DIB).
// 5- and 6-bit channels are widened by repeating their top bits, so full scale stays full
// scale (0x1F -> 0xFF) and black stays black. An 8-bit pixel is an index into a colour table of
// 4-byte entries (blue, green, red, unused), as a DIB's.
#pragma once

#include <cstddef>
#include <cstdint>

enum class RgbSourceLayout
{
    Rgb32,
    Rgb565,
    Rgb555,
    Rgb8
};

// The colour table of an 8-bit picture: `entries` 4-byte entries.
struct RgbColourTable
{
    const uint8_t* colours = nullptr;
    size_t entries = 0;
};

// Bits per pixel of a source layout.
unsigned RgbSourceBitCount(RgbSourceLayout layout);

// Bytes per row of a DIB: the row rounded up to whole 32-bit words.
size_t DibStride(long width, unsigned bitCount);

// Converts `width` pixels from `src` (in the given layout) to `dst` (3 bytes per pixel). An 8-bit
// index past the table's end gives black.
void ConvertRowToRgb24(RgbSourceLayout layout, const uint8_t* src, uint8_t* dst, long width,
                       const RgbColourTable& table = RgbColourTable());
