// The GDI objects the capture pin grabs its frames with: a device context of the display, a
// memory device context compatible with it and a bitmap of the frame's size selected into that.
// They go in the reverse order of their making: the memory context's first bitmap is selected
// back, then the frame bitmap, the memory context and the display's context are deleted.
#pragma once

#include <windows.h>

class CFrameSurface
{
public:
    CFrameSurface() = default;
    ~CFrameSurface() { Free(); }
    CFrameSurface(const CFrameSurface&) = delete;
    CFrameSurface& operator=(const CFrameSurface&) = delete;

    // Replaces what is held: the display's context, the memory context and, when a frame header
    // is given, a bitmap of its size. What cannot be made stays NULL, and nothing is made after
    // a context that could not be.
    void Create(const BITMAPINFOHEADER* pFrame);
    void Free();

    HDC ScreenDC() const { return m_hScreenDC; }
    HDC MemoryDC() const { return m_hMemoryDC; }
    HBITMAP Bitmap() const { return m_hBitmap; }

private:
    HDC m_hScreenDC = NULL;
    HDC m_hMemoryDC = NULL;
    HBITMAP m_hBitmap = NULL;
    HGDIOBJ m_hOldBitmap = NULL;
};
