// A window's client pixels as the screen shows them or as the window paints them when asked to
// print itself, and how far the two differ: a window the screen shows stale or unpainted parts of.
#pragma once

#include <windows.h>

#include <vector>

// A 32-bit top-down bitmap of the size selected into a memory DC compatible with the screen:
// what a test copies the screen into or draws what it expects into, read back as 0xRRGGBB.
class PixelCanvas
{
public:
    PixelCanvas(int width, int height);
    ~PixelCanvas();
    PixelCanvas(const PixelCanvas&) = delete;
    PixelCanvas& operator=(const PixelCanvas&) = delete;

    HDC Dc() const { return m_memory; }
    // The screen's own DC, to copy from.
    HDC Screen() const { return m_screen; }
    // The pixels drawn so far, row by row from the top; none when the bitmap could not be made.
    std::vector<DWORD> Pixels() const;

private:
    int m_width;
    int m_height;
    HDC m_screen;
    HDC m_memory;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
    void* m_bits = nullptr;
};

// The client area's pixels, row by row from the top, as 0xRRGGBB: from the screen, or as the
// window paints them (PrintWindow).
std::vector<DWORD> ClientPixels(HWND window, bool fromScreen);
// How many of the window's client pixels the screen shows otherwise than the window paints them;
// with `paintedOnly`, only of those it paints other than black (a tool bar leaves its background,
// black when it prints itself, to its parent).
int PixelsOffScreen(HWND window, bool paintedOnly = false);
