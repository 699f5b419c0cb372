// Sizes derived from the geometry of a picture the screen codec is asked to
// carry, computed without overflow. Both filters and the driver refuse a
// geometry for which this gives false, before any buffer is sized from it.
#pragma once

#include <cstdint>

struct ScrGeometry
{
    int32_t width;
    int32_t height;
    uint32_t stride;    // 3 x width rounded up to 4 bytes
    uint32_t imageSize; // height x stride
};

// True for a 24-bit bottom-up picture (positive height) that the codec can
// code: both sides within what a screen can be (16384), the image size within
// 256 MB, and the largest buffer derived from it (the encoder's output buffer)
// within the platform's signed 32-bit buffer sizes. A top-down picture (negative height)
// is refused: the codec works on bottom-up rows only.
bool ScrGetGeometry(int64_t width, int64_t height, int64_t bitsPerPixel, ScrGeometry* geometry);

// The encoder's output buffer for a picture of `imageSize` bytes: each block of
// 256 picture bytes is allowed 268 coded bytes, plus 28.
uint32_t ScrEncoderBufferSize(uint32_t imageSize);
