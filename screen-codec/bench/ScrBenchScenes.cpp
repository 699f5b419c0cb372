/*
 * Paints synthetic screen content into a 24-bit bottom-up picture and changes it frame by frame in
 * a way that depends on the scene's kind. The constructor draws the starting picture, and Advance
 * then alters it in place, except that a dragged window is painted anew on a stored copy of the
 * desktop. Row 0 is the bottom of the screen, so a "top" in this code is the lowest row number of
 * an area and a title bar lies at its highest rows. Random content comes from generators with
 * fixed seeds, so a scene starts from the same state in each run.
 */
#include "ScrBenchScenes.h"

#include <algorithm>
#include <cstring>

namespace {
// Size of a character cell; the height is also the distance by which the text scrolls.
constexpr int32_t kGlyphWidth = 8;
constexpr int32_t kGlyphHeight = 16;
constexpr uint32_t kPaper = 0xFFFFFF;
constexpr uint32_t kInk = 0x202020;
// The text window of the typing and scrolling scenes.
constexpr int32_t kTextLeft = 200;
// A buffer row: the window covers rows 120 to 919, and its lower edge on the screen is row 120.
constexpr int32_t kTextTop = 120;
constexpr int32_t kTextWidth = 1200;
constexpr int32_t kTextHeight = 800;
constexpr int32_t kDragWidth = 640;
constexpr int32_t kDragHeight = 480;
// The busy desktop's windows: a video, a log that scrolls by a line per
// frame, a sheet whose cells change, and the cursor.
constexpr int32_t kVideoLeft = 1300;
constexpr int32_t kVideoTop = 600;
constexpr int32_t kVideoWidth = 480;
constexpr int32_t kVideoHeight = 270;
constexpr int32_t kLogLeft = 100;
constexpr int32_t kLogTop = 80;
constexpr int32_t kLogWidth = 700;
constexpr int32_t kLogHeight = 420;
constexpr int32_t kSheetLeft = 860;
constexpr int32_t kSheetTop = 60;
constexpr int32_t kSheetWidth = 960;
constexpr int32_t kSheetHeight = 480;
constexpr int32_t kCellWidth = 80;
constexpr int32_t kCellHeight = 24;
// Cells are drawn at random, so one may be picked twice and fewer than 24 may change.
constexpr int32_t kCellsPerFrame = 24;
} // namespace

// The stride rounds a row up to a multiple of four bytes: 1366 pixels take 4098 bytes and are
// stored in 4100. The picture's size uses m_stride, so m_stride has to stay declared before
// m_picture in the class.
CScrBenchScene::CScrBenchScene(Kind kind, int32_t width, int32_t height)
    : m_kind(kind), m_width(width), m_height(height), m_stride((width * 3 + 3) & ~3),
      m_picture(static_cast<size_t>(m_stride) * height)
{
    PaintDesktop();
    if (kind == Typing || kind == Scrolling)
        PaintWindow(kTextLeft, kTextTop, kTextWidth, kTextHeight);
    if (kind == Scrolling)
    {
        // The client area holds 768 / 16 = 48 lines and this scrolls 50 times, so the text
        // PaintWindow left is gone and the window starts full.
        for (int32_t line = 0; line < kTextHeight / kGlyphHeight; ++line)
            ScrollText();
    }
    if (kind == Busy)
    {
        PaintWindow(kLogLeft, kLogTop, kLogWidth, kLogHeight);
        PaintWindow(kSheetLeft, kSheetTop, kSheetWidth, kSheetHeight);
        // The margins make the white client area exactly the video's 480 x 270 pixels, as
        // PaintWindow takes 4 off on three sides and 28 off at the title bar.
        PaintWindow(kVideoLeft - 4, kVideoTop - 4, kVideoWidth + 8, kVideoHeight + 32);
    }
    // Taken before the dragged window is painted, so the copy shows the bare desktop behind it.
    m_desktop = m_picture;
    if (kind == Dragging)
        PaintWindow(0, 0, kDragWidth, kDragHeight);
}

// The right and bottom edges are exclusive. The area is clipped to the picture, so callers may
// pass one that lies partly or wholly outside.
void CScrBenchScene::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t colour)
{
    for (int32_t row = std::max(top, 0); row < std::min(bottom, m_height); ++row)
    {
        uint8_t* pixel = m_picture.data() + static_cast<size_t>(row) * m_stride;
        for (int32_t column = std::max(left, 0); column < std::min(right, m_width); ++column)
        {
            // Colours are written 0xRRGGBB and stored low byte first, as blue, green, red:
            // 0x0050A0 becomes A0, 50, 00.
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
        // Runs from 60 at row 0 to 179 at row 1079 of a 1080-row picture.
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
    // Seeded by the width and separate from m_random, so a window repainted at another place shows
    // the same text. A dragged window thus really moves instead of changing its content.
    std::mt19937 text(static_cast<uint32_t>(width));
    // Text goes on every third line; the Typing scene writes into the gaps.
    for (int32_t line = top + 8; line + kGlyphHeight < top + height - 40; line += kGlyphHeight * 3)
    {
        for (int32_t column = left + 8; column + kGlyphWidth < left + width - 8; column += kGlyphWidth)
            PaintGlyph(column, line, text(), text() % 6 != 0);
    }
}

// A made-up glyph: a few strokes chosen by the code.
void CScrBenchScene::PaintGlyph(int32_t left, int32_t top, uint32_t code, bool ink)
{
    // The cell is cleared first, so a glyph replaces what was there and one without ink is a
    // blank.
    FillRect(left, top, left + kGlyphWidth, top + kGlyphHeight, kPaper);
    if (!ink)
        return;
    // Each stroke uses the low bits of the code, then shifts them out. With code 7, 7 % 6 = 1
    // gives x = left + 2, and the set lowest bit makes a vertical stroke there. The code is then
    // 0, so the other three strokes are the same horizontal line at top + 2.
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
    // Starts at the highest row, so each source row 16 below is read before it is overwritten. In
    // the other direction the lowest line would be repeated all the way up.
    for (int32_t row = clientTop - 1; row >= clientBottom + kGlyphHeight; --row)
    {
        std::memcpy(m_picture.data() + static_cast<size_t>(row) * m_stride + clientLeft * 3,
                    m_picture.data() + static_cast<size_t>(row - kGlyphHeight) * m_stride + clientLeft * 3, bytes);
    }
    for (int32_t column = clientLeft; column + kGlyphWidth <= clientRight; column += kGlyphWidth)
        PaintGlyph(column, clientBottom, m_random(), m_random() % 6 != 0);
}

// The log window's client area moves up by one line; a new line is written.
void CScrBenchScene::ScrollLog()
{
    const int32_t clientLeft = kLogLeft + 4;
    const int32_t clientRight = kLogLeft + kLogWidth - 4;
    const int32_t clientBottom = kLogTop + 4;
    const int32_t clientTop = kLogTop + kLogHeight - 28;
    const size_t bytes = static_cast<size_t>(clientRight - clientLeft) * 3;
    // Copies from the highest row down for the same reason as in ScrollText.
    for (int32_t row = clientTop - 1; row >= clientBottom + kGlyphHeight; --row)
    {
        std::memcpy(m_picture.data() + static_cast<size_t>(row) * m_stride + clientLeft * 3,
                    m_picture.data() + static_cast<size_t>(row - kGlyphHeight) * m_stride + clientLeft * 3, bytes);
    }
    // 20 to 79 glyphs; the client area has room for 86, so lines end at different places.
    const auto length = static_cast<int32_t>(20 + m_random() % 60);
    for (int32_t glyph = 0; glyph < length && clientLeft + (glyph + 1) * kGlyphWidth <= clientRight; ++glyph)
        PaintGlyph(clientLeft + glyph * kGlyphWidth, clientBottom, m_random(), m_random() % 6 != 0);
    // The copy leaves the previous line in place, so whatever the new one does not cover has to be
    // cleared.
    FillRect(clientLeft + length * kGlyphWidth, clientBottom, clientRight, clientBottom + kGlyphHeight, kPaper);
}

// A moving picture: smooth colour waves with a little grain, new every frame.
void CScrBenchScene::PaintVideo()
{
    for (int32_t row = 0; row < kVideoHeight; ++row)
    {
        uint8_t* pixel = m_picture.data() + static_cast<size_t>(kVideoTop + row) * m_stride + kVideoLeft * 3;
        for (int32_t column = 0; column < kVideoWidth; ++column, pixel += 3)
        {
            // Only the low byte is kept, so values wrap around, negative ones too. In frame 1 the
            // first pixel has 3 ^ -1 = -4, which is 252; a grain of 7 turns it into 3.
            const int64_t wave = (column + m_frame * 3) ^ (row * 2 - m_frame);
            const uint32_t grain = m_random() & 7;
            pixel[0] = static_cast<uint8_t>(wave + grain);
            pixel[1] = static_cast<uint8_t>((row + m_frame) * 2 + grain);
            pixel[2] = static_cast<uint8_t>((column - m_frame) + grain);
        }
    }
}

// The order matters: the old cursor is taken away, the windows change, then what lies under the
// new cursor is saved and the cursor drawn. If the cursor stayed in the picture, the scrolling log
// would copy it along.
void CScrBenchScene::AdvanceBusy()
{
    // First what the cursor covered shows again.
    const int32_t oldLeft = static_cast<int32_t>((m_frame - 1) * 7 % m_width);
    const int32_t oldTop = static_cast<int32_t>((m_frame - 1) * 5 % m_height);
    // Nothing has been saved before the first frame, so the loop is skipped then. The old position
    // comes from the same formula as the new one below, with the previous frame's number.
    for (int32_t row = oldTop; m_cursorSaved && row < std::min(oldTop + 19, m_height); ++row)
    {
        const size_t offset = static_cast<size_t>(row) * m_stride + static_cast<size_t>(oldLeft) * 3;
        const size_t bytes = static_cast<size_t>(std::min(12, m_width - oldLeft)) * 3;
        // A saved row is 36 bytes, 12 pixels of 3 bytes, even where the right edge cuts the cursor
        // and fewer are copied.
        std::memcpy(m_picture.data() + offset, m_underCursor.data() + (row - oldTop) * 36, bytes);
    }
    PaintVideo();
    ScrollLog();
    // Cells of the sheet get new figures.
    const int32_t columns = (kSheetWidth - 16) / kCellWidth;
    // 18 rows and 11 columns, so 24 draws are spread over 198 cells.
    const int32_t rows = (kSheetHeight - 48) / kCellHeight;
    for (int32_t cell = 0; cell < kCellsPerFrame; ++cell)
    {
        const int32_t left = kSheetLeft + 8 + static_cast<int32_t>(m_random() % columns) * kCellWidth;
        const int32_t top = kSheetTop + 8 + static_cast<int32_t>(m_random() % rows) * kCellHeight;
        FillRect(left, top, left + kCellWidth - 2, top + kCellHeight - 2, kPaper);
        // Two to eight digits, set from the right edge of the cell; eight of them still start 12
        // pixels inside it.
        const auto digits = static_cast<int32_t>(2 + m_random() % 7);
        for (int32_t digit = 0; digit < digits; ++digit)
            PaintGlyph(left + kCellWidth - 4 - (digit + 1) * kGlyphWidth, top + 4, m_random(), true);
    }
    // The cursor drawn where it now is, over what it covers.
    const int32_t left = static_cast<int32_t>(m_frame * 7 % m_width);
    // The cursor moves 7 columns and 5 rows per frame and wraps at the edges: in frame 300 of a
    // 1920 x 1080 picture it is at column 180, row 420.
    const int32_t top = static_cast<int32_t>(m_frame * 5 % m_height);
    m_underCursor.assign(12 * 19 * 3, 0);
    for (int32_t row = top; row < std::min(top + 19, m_height); ++row)
    {
        const size_t offset = static_cast<size_t>(row) * m_stride + static_cast<size_t>(left) * 3;
        const size_t bytes = static_cast<size_t>(std::min(12, m_width - left)) * 3;
        std::memcpy(m_underCursor.data() + (row - top) * 36, m_picture.data() + offset, bytes);
    }
    m_cursorSaved = true;
    FillRect(left, top, left + 12, top + 19, 0x000000);
    FillRect(left + 1, top + 1, left + 10, top + 17, 0xFFFFFF);
}

// The frame number is raised first, so the constructor's picture is frame 0 and the first call
// draws frame 1.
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
        // A line takes 147 glyphs. Frame 146 fills the last place of the first line, and frame 147
        // begins the next one, 48 rows higher in the buffer. After 16 lines the typing returns to
        // the first.
        const int32_t column = kTextLeft + 8 + static_cast<int32_t>(m_frame % perLine) * kGlyphWidth;
        const int32_t line =
            kTextTop + 8 + kGlyphHeight + static_cast<int32_t>((m_frame / perLine) % 16) * kGlyphHeight * 3;
        PaintGlyph(column, line, m_random(), true);
        // The caret stands in the first two columns of the next cell, which the next glyph on this
        // line clears.
        FillRect(column + kGlyphWidth, line, column + kGlyphWidth + 2, line + kGlyphHeight, kInk);
        FillRect(column, line, column + 1, line + kGlyphHeight, kPaper); // the caret moves on
        break;
    }
    case Scrolling:
        ScrollText();
        break;
    case Dragging:
    {
        // Restoring the whole desktop removes the window from its old place.
        m_picture = m_desktop;
        const int64_t steps = (m_width - kDragWidth) / 8;
        // The window goes right and comes back in steps of 8 pixels. At a width of 1920 there are
        // 160 steps each way: frame 160 puts it at 1280, frame 161 back at 1272. The picture must
        // be at least 8 pixels wider than the window, or the period would be 0.
        const int64_t step = m_frame % (2 * steps);
        const auto left = static_cast<int32_t>(step < steps ? step * 8 : (2 * steps - step) * 8);
        // The row follows the column in proportion, so the path is a diagonal: column 640 gives
        // row 300 at 1920 x 1080.
        PaintWindow(left, static_cast<int32_t>(left * (m_height - kDragHeight) / (m_width - kDragWidth)), kDragWidth,
                    kDragHeight);
        break;
    }
    case Busy:
        AdvanceBusy();
        break;
    case Noise:
        // Covers each byte of the buffer, including any padding at the row ends.
        for (uint8_t& byte : m_picture)
            byte = static_cast<uint8_t>(m_random());
        break;
    }
}
