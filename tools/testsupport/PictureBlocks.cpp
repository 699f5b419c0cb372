/*
 * Samples one pixel per block, turning the stored blue, green, red bytes into 0xRRGGBB.
 */
#include "PictureBlocks.h"

std::vector<uint32_t> Rgb24BlockColours(const uint8_t* picture, size_t size, long width, long height)
{
    // Rows are padded to 4 bytes: width 5 gives 15 bytes, stride 16.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    std::vector<uint32_t> colours;
    for (int block = 0; block < 4; ++block)
    {
        const size_t x = static_cast<size_t>(width) * (block % 2 == 0 ? 1 : 3) / 4;
        // With height 8, the top blocks read row 5 and the bottom ones row 1.
        const size_t row = static_cast<size_t>(height) - 1 - static_cast<size_t>(height) * (block / 2 == 0 ? 1 : 3) / 4;
        const size_t at = row * stride + x * 3;
        colours.push_back(at + 2 < size ? uint32_t{picture[at + 2]} << 16 | uint32_t{picture[at + 1]} << 8 | picture[at]
                                        : 0xBAD);
    }
    return colours;
}
