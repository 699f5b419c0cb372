// 24-bit bottom-up pictures for the codec tests: buffer rows at the codec's
// stride, with helpers to paint and compare them.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

struct ScrTestPicture
{
    ScrTestPicture(int32_t width, int32_t height);

    static int32_t StrideOf(int32_t width) { return (width * 3 + 3) & ~3; }

    uint8_t* Row(int32_t row) { return bytes.data() + static_cast<size_t>(row) * stride; }
    const uint8_t* Row(int32_t row) const { return bytes.data() + static_cast<size_t>(row) * stride; }

    // Paints columns left..right-1 of rows top..bottom-1 with random colours.
    void FillRandom(std::mt19937& random, int32_t left, int32_t top, int32_t right, int32_t bottom);
    void SetPixel(int32_t column, int32_t row, uint8_t blue, uint8_t green, uint8_t red);

    int32_t width;
    int32_t height;
    int32_t stride;
    std::vector<uint8_t> bytes;
};

// Whether the pixels of two pictures of one size agree (row padding ignored).
bool SamePixels(const ScrTestPicture& a, const uint8_t* b);
