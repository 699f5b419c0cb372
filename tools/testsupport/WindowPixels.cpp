/*
 * Captures a window's client area into a 32-bit memory bitmap, by copying the screen or by having
 * the window print itself, and counts the pixels that differ. ClientPixels fills a PixelCanvas and
 * reads it back. PixelsOffScreen takes the two captures one after the other, so a change in
 * between counts as a difference.
 */
#include "WindowPixels.h"

PixelCanvas::PixelCanvas(int width, int height)
    : m_width(width), m_height(height), m_screen(::GetDC(nullptr)), m_memory(::CreateCompatibleDC(m_screen))
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // The negative height makes the rows run top-down, so pixel (x, y) lies at index y * width +
    // x.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    m_bitmap = ::CreateDIBSection(m_screen, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
    m_old = ::SelectObject(m_memory, m_bitmap);
}

// The old bitmap goes back first, as one still selected into a DC cannot be deleted.
PixelCanvas::~PixelCanvas()
{
    ::SelectObject(m_memory, m_old);
    ::DeleteObject(m_bitmap);
    ::DeleteDC(m_memory);
    ::ReleaseDC(nullptr, m_screen);
}

std::vector<DWORD> PixelCanvas::Pixels() const
{
    std::vector<DWORD> pixels;
    if (!m_bits)
        return pixels;
    ::GdiFlush();
    const DWORD* p = static_cast<const DWORD*>(m_bits);
    // The mask drops the unused top byte, so 0xFF102030 and 0x00102030 compare equal.
    for (int i = 0; i < m_width * m_height; ++i)
        pixels.push_back(p[i] & 0xFFFFFF);
    return pixels;
}

std::vector<DWORD> ClientPixels(HWND window, bool fromScreen)
{
    RECT client = {};
    ::GetClientRect(window, &client);
    POINT origin = {0, 0};
    ::ClientToScreen(window, &origin);
    const int width = client.right;
    const int height = client.bottom;
    if (width <= 0 || height <= 0)
        return std::vector<DWORD>();
    PixelCanvas canvas(width, height);
    if (fromScreen)
        ::BitBlt(canvas.Dc(), 0, 0, width, height, canvas.Screen(), origin.x, origin.y, SRCCOPY);
    else
        ::PrintWindow(window, canvas.Dc(), PW_CLIENTONLY);
    return canvas.Pixels();
}

int PixelsOffScreen(HWND window, bool paintedOnly)
{
    const std::vector<DWORD> painted = ClientPixels(window, false);
    const std::vector<DWORD> shown = ClientPixels(window, true);
    int differ = 0;
    for (size_t i = 0; i < painted.size() && i < shown.size(); ++i)
        differ += (!paintedOnly || painted[i] != 0) && painted[i] != shown[i];
    return differ;
}
