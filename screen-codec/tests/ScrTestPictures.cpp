/*
 * Computes each picture from its index and the size alone, so a test can ask for the same frame
 * again and compare it byte for byte.
 */
#include "ScrTestPictures.h"

// Rows are rounded up to a multiple of four bytes: width 5 gives 15, plus 3 is 18, and masking
// leaves 16.
ScrTestPictures::ScrTestPictures(int width, int height)
    : m_width(width), m_height(height), m_stride((static_cast<uint32_t>(width) * 3 + 3) & ~3u)
{
}

std::vector<uint8_t> ScrTestPictures::Frame(int index) const
{
    std::vector<uint8_t> picture(ImageSize(), 0);
    // The box wraps before it leaves the picture: at width 50, index 8 gives 40 % 38 = 2. For
    // widths up to 12 the divisor becomes 1, which avoids a zero or negative one and pins the box
    // to column 0.
    const int boxX = (index * 5) % (m_width > 12 ? m_width - 12 : 1);
    const int boxY = (index * 3) % (m_height > 10 ? m_height - 10 : 1);
    uint32_t noise = 0x9E3779B9u * static_cast<uint32_t>(index + 1);
    for (int y = 0; y < m_height; ++y)
    {
        uint8_t* row = picture.data() + static_cast<size_t>(y) * m_stride;
        for (int x = 0; x < m_width; ++x)
        {
            uint8_t* pixel = row + x * 3;
            pixel[0] = static_cast<uint8_t>(x * 4);
            pixel[1] = static_cast<uint8_t>(y * 4);
            pixel[2] = static_cast<uint8_t>(x + y);
            if (x >= boxX && x < boxX + 12 && y >= boxY && y < boxY + 10)
            {
                pixel[0] = 20;
                pixel[1] = 200;
                pixel[2] = static_cast<uint8_t>(index * 7);
            }
            // Every third frame also repaints a noisy patch near the far corner.
            if (index % 3 == 1 && x >= m_width - 9 && y >= m_height - 7)
            {
                noise = noise * 1664525u + 1013904223u;
                pixel[0] = static_cast<uint8_t>(noise >> 24);
                pixel[1] = static_cast<uint8_t>(noise >> 16);
                pixel[2] = static_cast<uint8_t>(noise >> 8);
            }
        }
    }
    return picture;
}
