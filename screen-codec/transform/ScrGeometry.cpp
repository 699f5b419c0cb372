#include "ScrGeometry.h"

namespace {
constexpr int64_t kMaxSide = 65535;
constexpr int64_t kMaxBufferSize = INT32_MAX;

int64_t EncoderBufferSize(int64_t imageSize)
{
    return (imageSize + 255) / 256 * 268 + 28;
}
} // namespace

bool ScrGetGeometry(int64_t width, int64_t height, int64_t bitsPerPixel, ScrGeometry* geometry)
{
    if (bitsPerPixel != 24 || width < 1 || width > kMaxSide || height < 1 || height > kMaxSide)
        return false;
    const int64_t stride = ((width * 24 + 31) >> 3) & ~int64_t{3};
    const int64_t imageSize = stride * height;
    if (EncoderBufferSize(imageSize) > kMaxBufferSize)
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
