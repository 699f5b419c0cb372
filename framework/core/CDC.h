// A GDI device context: either one it created (deleted with it) or one it
// was given (only detached).
#pragma once

#include "CObject.h"
#include "KfwTypes.h"

class CDC : public CObject
{
public:
    CDC() = default;
    // Two copies of an owning object would delete the same context twice.
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    ~CDC() override;

    BOOL CreateCompatibleDC(CDC* other);
    BOOL DeleteDC();
    BOOL Attach(HDC dc);
    HDC Detach();
    HDC GetSafeHdc() const { return m_hDC; }
    // Lends the handle to GDI calls; ownership stays as it was.
    operator HDC() const { return m_hDC; }

    int SaveDC();
    BOOL RestoreDC(int savedDC);
    HGDIOBJ SelectObject(HGDIOBJ object);
    HPALETTE SelectPalette(HPALETTE palette, BOOL forceBackground);
    UINT RealizePalette();
    int SetStretchBltMode(int mode);
    int GetStretchBltMode() const;
    int GetDeviceCaps(int index) const;
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth, int srcHeight,
                    DWORD rop);
    COLORREF GetPixel(int x, int y) const;

    // Null while no context is held. Assigning it directly bypasses m_owned, so use Attach and
    // Detach to change it.
    HDC m_hDC = nullptr;

private:
    // True only for a context from CreateCompatibleDC, until DeleteDC, Detach or Attach clears it.
    bool m_owned = false;
};
