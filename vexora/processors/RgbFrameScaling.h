// Scales a 24-bit DIB picture to another size by picking, for each output pixel, the input pixel
// under its position (nearest neighbour). Rows of both pictures are padded to whole 32-bit
// words; the output is bottom-up, a top-down input (negative height) is turned over on the way.
#pragma once

#include <cstddef>
#include <cstdint>

struct Rgb24Frame
{
    uint8_t* bits;
    long width;
    // Negative for a top-down picture (input only).
    long height;
};

// The bytes of one padded 24-bit row of the width.
size_t Rgb24Stride(long width);
void ScaleRgb24Frame(const Rgb24Frame& in, const Rgb24Frame& out);
