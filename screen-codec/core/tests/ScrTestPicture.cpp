/*
 * Builds zero-filled pictures, paints them and compares their visible bytes. Painting does no
 * range checks, so callers must keep coordinates inside the picture.
 */
#include "ScrTestPicture.h"

#include <cstring>

// bytes is sized from stride, so stride must stay declared before it; a width of 161 needs 483
// bytes, rounded up to 484.
ScrTestPicture::ScrTestPicture(int32_t width_, int32_t height_)
    : width(width_), height(height_), stride(StrideOf(width_)), bytes(static_cast<size_t>(stride) * height_)
{
}

void ScrTestPicture::FillRandom(std::mt19937& random, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    for (int32_t row = top; row < bottom; ++row)
    {
        for (int32_t byte = left * 3; byte < right * 3; ++byte)
            Row(row)[byte] = static_cast<uint8_t>(random());
    }
}

void ScrTestPicture::SetPixel(int32_t column, int32_t row, uint8_t blue, uint8_t green, uint8_t red)
{
    uint8_t* pixel = Row(row) + column * 3;
    pixel[0] = blue;
    pixel[1] = green;
    pixel[2] = red;
}

bool SamePixels(const ScrTestPicture& a, const uint8_t* b)
{
    for (int32_t row = 0; row < a.height; ++row)
    {
        // b must have its rows at a's stride.
        if (std::memcmp(a.Row(row), b + static_cast<size_t>(row) * a.stride, static_cast<size_t>(a.width) * 3) != 0)
            return false;
    }
    return true;
}
