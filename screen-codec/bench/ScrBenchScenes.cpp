#include "ScrBenchScenes.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int32_t kGlyphWidth = 8;
constexpr int32_t kGlyphHeight = 16;
constexpr uint32_t kPaper = 0xFFFFFF;
constexpr uint32_t kInk = 0x202020;
// The text window of the typing and scrolling scenes.
constexpr int32_t kTextLeft = 200;
constexpr int32_t kTextTop = 120;
constexpr int32_t kTextWidth = 1200;
constexpr int32_t kTextHeight = 800;
constexpr int32_t kDragWidth = 640;
constexpr int32_t kDragHeight = 480;
} // namespace

CScrBenchScene::CScrBenchScene(Kind kind, int32_t width, int32_t height)
    : m_kind(kind), m_width(width), m_height(height), m_stride((width * 3 + 3) & ~3),
      m_picture(static_cast<size_t>(m_stride) * height)
{
    PaintDesktop();
    if (kind == Typing || kind == Scrolling)
        PaintWindow(kTextLeft, kTextTop, kTextWidth, kTextHeight);
    if (kind == Scrolling)
    {
        for (int32_t line = 0; line < kTextHeight / kGlyphHeight; ++line)
            ScrollText();
    }
    m_desktop = m_picture;
    if (kind == Dragging)
        PaintWindow(0, 0, kDragWidth, kDragHeight);
}

void CScrBenchScene::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t colour)
{
    for (int32_t row = std::max(top, 0); row < std::min(bottom, m_height); ++row)
    {
        uint8_t* pixel = m_picture.data() + static_cast<size_t>(row) * m_stride;
        for (int32_t column = std::max(left, 0); column < std::min(right, m_width); ++column)
        {
            pixel[column * 3] = static_cast<uint8_t>(colour);
            pixel[column * 3 + 1] = static_cast<uint8_t>(colour >> 8);
            pixel[column * 3 + 2] = static_cast<uint8_t>(colour >> 16);
        }
    }
}

// A desktop: a vertical gradient, a task bar and a few icons.
void CScrBenchScene::PaintDesktop()
{
    for (int32_t row = 0; row < m_height; ++row)
    {
        const auto shade = static_cast<uint32_t>(60 + row * 120 / m_height);
        FillRect(0, row, m_width, row + 1, (shade / 3) << 16 | (shade / 2) << 8 | shade);
    }
    FillRect(0, 0, m_width, 40, 0x303840);
    for (int32_t icon = 0; icon < 8; ++icon)
        FillRect(20, m_height - 80 - icon * 90, 68, m_height - 32 - icon * 90, 0x80A0C0 + icon * 0x101010);
}

// A window: title bar, frame and white client area with some text.
void CScrBenchScene::PaintWindow(int32_t left, int32_t top, int32_t width, int32_t height)
{
    FillRect(left, top, left + width, top + height, 0xC0C0C0);
    FillRect(left + 4, top + 4, left + width - 4, top + height - 28, kPaper);
    FillRect(left + 4, top + height - 26, left + width - 4, top + height - 4, 0x0050A0);
    std::mt19937 text(static_cast<uint32_t>(width));
    for (int32_t line = top + 8; line + kGlyphHeight < top + height - 40; line += kGlyphHeight * 3)
    {
        for (int32_t column = left + 8; column + kGlyphWidth < left + width - 8; column += kGlyphWidth)
            PaintGlyph(column, line, text(), text() % 6 != 0);
    }
}

// A made-up glyph: a few strokes chosen by the code.
void CScrBenchScene::PaintGlyph(int32_t left, int32_t top, uint32_t code, bool ink)
{
    FillRect(left, top, left + kGlyphWidth, top + kGlyphHeight, kPaper);
    if (!ink)
        return;
    for (int stroke = 0; stroke < 4; ++stroke, code >>= 5)
    {
        const int32_t x = left + 1 + static_cast<int32_t>(code % 6);
        const int32_t y = top + 2 + static_cast<int32_t>((code >> 2) % 12);
        if (code & 1)
            FillRect(x, top + 3, x + 1, top + kGlyphHeight - 3, kInk);
        else
            FillRect(left + 1, y, left + kGlyphWidth - 1, y + 1, kInk);
    }
}

// Moves the text window's client area up by one line and writes a new last
// line (buffer rows run bottom-up, so "up" is towards higher rows).
void CScrBenchScene::ScrollText()
{
    const int32_t clientLeft = kTextLeft + 4;
    const int32_t clientRight = kTextLeft + kTextWidth - 4;
    const int32_t clientBottom = kTextTop + 4;
    const int32_t clientTop = kTextTop + kTextHeight - 28;
    const size_t bytes = static_cast<size_t>(clientRight - clientLeft) * 3;
    for (int32_t row = clientTop - 1; row >= clientBottom + kGlyphHeight; --row)
    {
        std::memcpy(m_picture.data() + static_cast<size_t>(row) * m_stride + clientLeft * 3,
                    m_picture.data() + static_cast<size_t>(row - kGlyphHeight) * m_stride + clientLeft * 3, bytes);
    }
    for (int32_t column = clientLeft; column + kGlyphWidth <= clientRight; column += kGlyphWidth)
        PaintGlyph(column, clientBottom, m_random(), m_random() % 6 != 0);
}

void CScrBenchScene::Advance()
{
    ++m_frame;
    switch (m_kind)
    {
    case Unchanged:
        break;
    case Typing:
    {
        // The line being typed sits in an empty stretch of the window.
        const int32_t perLine = (kTextWidth - 16) / kGlyphWidth - 1;
        const int32_t column = kTextLeft + 8 + static_cast<int32_t>(m_frame % perLine) * kGlyphWidth;
        const int32_t line =
            kTextTop + 8 + kGlyphHeight + static_cast<int32_t>((m_frame / perLine) % 16) * kGlyphHeight * 3;
        PaintGlyph(column, line, m_random(), true);
        FillRect(column + kGlyphWidth, line, column + kGlyphWidth + 2, line + kGlyphHeight, kInk);
        FillRect(column, line, column + 1, line + kGlyphHeight, kPaper); // the caret moves on
        break;
    }
    case Scrolling:
        ScrollText();
        break;
    case Dragging:
    {
        m_picture = m_desktop;
        const int64_t steps = (m_width - kDragWidth) / 8;
        const int64_t step = m_frame % (2 * steps);
        const auto left = static_cast<int32_t>(step < steps ? step * 8 : (2 * steps - step) * 8);
        PaintWindow(left, static_cast<int32_t>(left * (m_height - kDragHeight) / (m_width - kDragWidth)), kDragWidth,
                    kDragHeight);
        break;
    }
    case Noise:
        for (uint8_t& byte : m_picture)
            byte = static_cast<uint8_t>(m_random());
        break;
    }
}
