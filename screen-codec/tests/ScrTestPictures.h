// A deterministic sequence of 24-bit bottom-up test pictures: a gradient
// background, a box that moves each frame and a patch of noise that changes
// each frame, so difference frames carry several rectangles. The bytes that
// pad each row up to the stride are zero, as the codec's own pictures are.
#pragma once

#include <cstdint>
#include <vector>

class ScrTestPictures
{
public:
    ScrTestPictures(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    uint32_t Stride() const { return m_stride; }
    uint32_t ImageSize() const { return m_stride * static_cast<uint32_t>(m_height); }

    std::vector<uint8_t> Frame(int index) const;

private:
    int m_width;
    int m_height;
    uint32_t m_stride;
};
