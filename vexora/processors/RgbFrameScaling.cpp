/*
 * Nearest-neighbour scaling in integer arithmetic, one output row at a time; the output height
 * must be positive.
 */
#include "RgbFrameScaling.h"

#include <cstdlib>
#include <cstring>

size_t Rgb24Stride(long width)
{
    // Rounds up to a multiple of 4: width 10 gives 30, padded to 32.
    return (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
}

void ScaleRgb24Frame(const Rgb24Frame& in, const Rgb24Frame& out)
{
    const long inRows = labs(in.height);
    const size_t inStride = Rgb24Stride(in.width);
    const size_t outStride = Rgb24Stride(out.width);
    for (long y = 0; y < out.height; y++)
    {
        // Rows counted from the bottom of the picture; a top-down input holds them the other way.
        const long pictureRow = static_cast<long>(static_cast<int64_t>(y) * inRows / out.height);
        // For 48 top-down rows, picture row 0 is stored as row 47.
        const long srcRow = in.height < 0 ? inRows - 1 - pictureRow : pictureRow;
        const uint8_t* src = in.bits + inStride * srcRow;
        uint8_t* dst = out.bits + outStride * y;
        for (long x = 0; x < out.width; x++)
        {
            // The product is formed in 64 bits to avoid overflow. From 64 to 10 pixels, x = 9
            // reads pixel 57.
            const long srcX = static_cast<long>(static_cast<int64_t>(x) * in.width / out.width);
            memcpy(dst + x * 3, src + srcX * 3, 3);
        }
        memset(dst + out.width * 3, 0, outStride - out.width * 3);
    }
}
