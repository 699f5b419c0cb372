#include "Rle8Frame.h"

#include <cstring>

namespace {

const uint8_t kEscape = 0;
const uint8_t kEndOfLine = 0;
const uint8_t kEndOfPicture = 1;
const uint8_t kMove = 2;

} // namespace

bool DecodeRle8Frame(const uint8_t* data, size_t size, const Rle8Picture& picture)
{
    if (data == nullptr && size != 0)
    {
        return false;
    }
    // Where the next pixel goes: the column and the row from the bottom. Both stay within
    // 0..width and 0..height, so no sum below wraps.
    uint64_t x = 0;
    uint64_t y = 0;
    const uint64_t width = picture.width;
    const uint64_t height = picture.height;
    size_t at = 0;
    while (at + 2 <= size)
    {
        const uint8_t first = data[at];
        const uint8_t second = data[at + 1];
        at += 2;
        if (first != kEscape)
        {
            // A run of `first` pixels of the index `second`.
            if (y >= height || x + first > width)
            {
                return false;
            }
            if (picture.pixels != nullptr)
            {
                std::memset(picture.pixels + y * picture.stride + x, second, first);
            }
            x += first;
            continue;
        }
        if (second == kEndOfPicture)
        {
            return true;
        }
        if (second == kEndOfLine)
        {
            if (y >= height)
            {
                return false;
            }
            x = 0;
            ++y;
            continue;
        }
        if (second == kMove)
        {
            if (size - at < 2 || x + data[at] > width || y + data[at + 1] > height)
            {
                return false;
            }
            x += data[at];
            y += data[at + 1];
            at += 2;
            continue;
        }
        // A span of `second` indexes, padded to a whole word.
        const size_t padded = second + (second & 1u);
        if (y >= height || x + second > width || size - at < padded)
        {
            return false;
        }
        if (picture.pixels != nullptr)
        {
            std::memcpy(picture.pixels + y * picture.stride + x, data + at, second);
        }
        x += second;
        at += padded;
    }
    // Data that ends without the end of the picture is whole only once every row has ended.
    return at == size && y == height && x == 0;
}

uint64_t MostRle8FrameBytes(uint32_t width, uint32_t height)
{
    return 2 * uint64_t{width} * height + 2 * uint64_t{height} + 2;
}
