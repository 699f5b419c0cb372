#include "ScrGeometry.h"

namespace {
// No screen is larger: a format block claiming more is not a recording of one, and is refused
// before a buffer is sized from it.
constexpr int64_t kMaxSide = 16384;
// A decoded picture (and so each sample and buffer of it) stays within a few hundred megabytes.
constexpr int64_t kMaxImageSize = int64_t{256} * 1024 * 1024;

constexpr int64_t EncoderBufferSize(int64_t imageSize)
{
    return (imageSize + 255) / 256 * 268 + 28;
}
// The encoder's output buffer of the largest picture fits the platform's signed 32-bit sizes.
static_assert(EncoderBufferSize(kMaxImageSize) <= INT32_MAX, "encoder buffer within 32-bit sizes");
} // namespace

bool ScrGetGeometry(int64_t width, int64_t height, int64_t bitsPerPixel, ScrGeometry* geometry)
{
    if (bitsPerPixel != 24 || width < 1 || width > kMaxSide || height < 1 || height > kMaxSide)
        return false;
    const int64_t stride = ((width * 24 + 31) >> 3) & ~int64_t{3};
    const int64_t imageSize = stride * height;
    if (imageSize > kMaxImageSize)
        return false;
    if (geometry)
    {
        geometry->width = static_cast<int32_t>(width);
        geometry->height = static_cast<int32_t>(height);
        geometry->stride = static_cast<uint32_t>(stride);
        geometry->imageSize = static_cast<uint32_t>(imageSize);
    }
    return true;
}

uint32_t ScrEncoderBufferSize(uint32_t imageSize)
{
    return static_cast<uint32_t>(EncoderBufferSize(imageSize));
}
