// Picture sequences that look like screen work, for the codec benchmarks:
// 24-bit bottom-up pictures at the codec's stride.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

class CScrBenchScene
{
public:
    enum Kind
    {
        Unchanged, // a still desktop
        Typing,    // one glyph and the caret per frame
        Scrolling, // a text window scrolled by one line per frame
        Dragging,  // a window moved across the desktop
        Busy,      // a busy desktop: a video, a scrolling log, a sheet's cells and the cursor at once
        Noise,     // every pixel new in every frame
    };

    CScrBenchScene(Kind kind, int32_t width, int32_t height);

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    uint32_t ImageSize() const { return static_cast<uint32_t>(m_picture.size()); }
    const uint8_t* Picture() const { return m_picture.data(); }

    // Moves the scene on by one frame.
    void Advance();

private:
    void PaintDesktop();
    void PaintWindow(int32_t left, int32_t top, int32_t width, int32_t height);
    void PaintGlyph(int32_t left, int32_t top, uint32_t code, bool ink);
    void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t colour);
    void ScrollText();
    void ScrollLog();
    void PaintVideo();
    void AdvanceBusy();

    Kind m_kind;
    int32_t m_width;
    int32_t m_height;
    int32_t m_stride;
    std::vector<uint8_t> m_picture;
    std::vector<uint8_t> m_desktop;
    std::vector<uint8_t> m_underCursor; // 12 x 19 pixels the busy scene's cursor covers
    bool m_cursorSaved = false;
    std::mt19937 m_random{1};
    int64_t m_frame = 0;
};
