#include "CVxSplashWnd.h"

#include <vector>

#include "DeviceContexts.h"

namespace {

const int kPaletteSize = 256;
const int kCubeSize = 216;

// Entries 216 to 255, as 0xRRGGBB.
const DWORD kExtraColors[kPaletteSize - kCubeSize] = {
    0xCB93AB, 0xCFB58D, 0xCBB2B2, 0xF08E8E, 0xEA95AD, 0xE8B18D, 0xF4AFB0, 0xC897CD, 0xD291E8, 0xCCB2CF,
    0xD4B1EA, 0xF299CA, 0xE297F3, 0xE9B3CD, 0xE7B4F2, 0xCBCB99, 0xCCCBB0, 0xDDE0B4, 0xE9CC97, 0xEFD2AF,
    0xF9FE90, 0xF0E9B7, 0xCCCCCC, 0xCCCCFD, 0xDEE0D2, 0xD0F7F9, 0xF2D2D2, 0xF8CEFA, 0xFAFACD, 0xFDFCFC,
    0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

BYTE Channel(DWORD rgb, int shift)
{
    return static_cast<BYTE>((rgb >> shift) & 0xFF);
}

void BuildPalette(CPalette& palette)
{
    std::vector<BYTE> storage(sizeof(LOGPALETTE) + kPaletteSize * sizeof(PALETTEENTRY));
    LOGPALETTE* logical = reinterpret_cast<LOGPALETTE*>(storage.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = kPaletteSize;
    // The 6 x 6 x 6 cube, red varying fastest.
    for (int index = 0; index < kCubeSize; ++index)
        logical->palPalEntry[index] = {static_cast<BYTE>(0x33 * (index % 6)), static_cast<BYTE>(0x33 * (index / 6 % 6)),
                                       static_cast<BYTE>(0x33 * (index / 36)), 0};
    // One cube colour is a slightly different pink in the picture's palette.
    logical->palPalEntry[173] = {0xFF, 0xC9, 0xCC, 0};
    for (int index = kCubeSize; index < kPaletteSize; ++index)
    {
        DWORD rgb = kExtraColors[index - kCubeSize];
        logical->palPalEntry[index] = {Channel(rgb, 16), Channel(rgb, 8), Channel(rgb, 0), 0};
    }
    palette.CreatePalette(logical);
}

} // namespace

BEGIN_MESSAGE_MAP(CVxSplashWnd, SECSplashWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CVxSplashWnd::CVxSplashWnd(UINT nBitmapID, UINT nDisplayTime, DWORD dwStyle, DWORD dwExStyle)
    : SECSplashWnd(nBitmapID, nDisplayTime, dwStyle, dwExStyle)
{
    BuildPalette(m_palette);
}

void CVxSplashWnd::OnPaint()
{
    CPaintDC dc(this);
    CPalette* palette = GetBitmapPalette();
    if (!palette && m_palette.GetSafeHandle())
        palette = &m_palette;
    PaintSplash(&dc, palette);
}
