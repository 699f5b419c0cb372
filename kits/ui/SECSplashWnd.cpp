/*
 * Shows a bitmap resource in a pop-up window centred on the screen. Create loads the bitmap if
 * needed, sizes the window around it, starts the optional close timer and paints at once. Paint
 * messages go through PaintSplash, which draws the pixels and then calls OnDrawSplash; the timer
 * and the destructor both end in Dismiss. The header and pixel pointers refer to the module's own
 * resource and are not freed here.
 */
#include "SECSplashWnd.h"

#include <vector>

#include "CWinApp.h"
#include "DeviceContexts.h"

namespace {

const char kClassName[] = "KkitSplashWnd";
const UINT_PTR kCloseTimer = 1;

// Number of colour table entries. A non-zero biClrUsed wins; otherwise a bitmap of up to 8 bits
// has a full table, such as 1 << 4 = 16 entries for 4 bits, and a deeper one has none.
int ColorCount(const BITMAPINFOHEADER& header)
{
    if (header.biClrUsed)
        return static_cast<int>(header.biClrUsed);
    return header.biBitCount <= 8 ? 1 << header.biBitCount : 0;
}

} // namespace

BEGIN_MESSAGE_MAP(SECSplashWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_TIMER()
END_MESSAGE_MAP()

SECSplashWnd::SECSplashWnd(UINT nBitmapID, UINT nDisplayTime, DWORD dwStyle, DWORD dwExStyle)
    : m_nBitmapID(nBitmapID), m_nDisplayTime(nDisplayTime), m_dwStyle(dwStyle), m_dwExStyle(dwExStyle)
{
}

SECSplashWnd::~SECSplashWnd()
{
    Dismiss();
}

BOOL SECSplashWnd::LoadBitmap()
{
    // The resource is a packed bitmap: header, colours, pixels. It stays mapped with the module.
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC resource = ::FindResourceA(module, MAKEINTRESOURCEA(m_nBitmapID), reinterpret_cast<LPCSTR>(RT_BITMAP));
    HGLOBAL loaded = resource ? ::LoadResource(module, resource) : nullptr;
    const BITMAPINFO* info = loaded ? static_cast<const BITMAPINFO*>(::LockResource(loaded)) : nullptr;
    if (!info || ::SizeofResource(module, resource) < sizeof(BITMAPINFOHEADER))
        return FALSE;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    int colors = ColorCount(header);
    DWORD masks = header.biCompression == BI_BITFIELDS ? 3 * sizeof(DWORD) : 0;
    m_pInfo = info;
    // The pixels follow the header, masks and colours: with a 40-byte header, no masks and 256
    // colours they start at 40 + 0 + 256 * 4 = 1064.
    m_pBits = reinterpret_cast<const BYTE*>(info) + header.biSize + masks + colors * sizeof(RGBQUAD);

    // A deeper bitmap may still carry a colour table; it counts in the offset above but gets no
    // palette.
    if (colors > 0 && header.biBitCount <= 8)
    {
        std::vector<BYTE> storage(sizeof(LOGPALETTE) + colors * sizeof(PALETTEENTRY));
        LOGPALETTE* palette = reinterpret_cast<LOGPALETTE*>(storage.data());
        palette->palVersion = 0x300;
        palette->palNumEntries = static_cast<WORD>(colors);
        for (int i = 0; i < colors; ++i)
            palette->palPalEntry[i] = {info->bmiColors[i].rgbRed, info->bmiColors[i].rgbGreen,
                                       info->bmiColors[i].rgbBlue, 0};
        m_bitmapPalette.CreatePalette(palette);
    }
    return TRUE;
}

int SECSplashWnd::GetBitmapWidth() const
{
    return m_pInfo ? m_pInfo->bmiHeader.biWidth : 0;
}

int SECSplashWnd::GetBitmapHeight() const
{
    if (!m_pInfo)
        return 0;
    // A negative height marks a bitmap stored top row first; only the size matters to callers.
    LONG height = m_pInfo->bmiHeader.biHeight;
    return height < 0 ? -height : height;
}

BOOL SECSplashWnd::Create(CWnd* pParentWnd)
{
    if (!m_pInfo && !LoadBitmap())
        return FALSE;
    if (!RegisterFrameworkClass(kClassName, 0, ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW))))
        return FALSE;
    DWORD style = WS_POPUP | WS_BORDER | m_dwStyle;
    // The client area has to match the bitmap, so the frame is enlarged by the borders before it
    // is centred.
    CRect frame(0, 0, GetBitmapWidth(), GetBitmapHeight());
    ::AdjustWindowRectEx(&frame, style, FALSE, m_dwExStyle);
    int x = (::GetSystemMetrics(SM_CXSCREEN) - frame.Width()) / 2;
    int y = (::GetSystemMetrics(SM_CYSCREEN) - frame.Height()) / 2;
    if (!CreateEx(m_dwExStyle, kClassName, "", style, x, y, frame.Width(), frame.Height(),
                  pParentWnd ? pParentWnd->m_hWnd : nullptr, nullptr))
        return FALSE;
    if (m_nDisplayTime)
        SetTimer(kCloseTimer, m_nDisplayTime);
    // Shown without taking the activation from another window, and painted now instead of waiting
    // for the message loop.
    ShowWindow(SW_SHOWNOACTIVATE);
    UpdateWindow();
    return TRUE;
}

void SECSplashWnd::Dismiss()
{
    if (m_hWnd)
        DestroyWindow();
}

void SECSplashWnd::PaintSplash(CDC* pDC, CPalette* pPalette)
{
    HPALETTE previous = nullptr;
    if (pPalette)
    {
        previous = pDC->SelectPalette(*pPalette, TRUE);
        pDC->RealizePalette();
    }
    if (m_pInfo)
    {
        int width = GetBitmapWidth();
        int height = GetBitmapHeight();
        ::StretchDIBits(*pDC, 0, 0, width, height, 0, 0, width, height, m_pBits, m_pInfo, DIB_RGB_COLORS, SRCCOPY);
    }
    // The earlier palette goes back before OnDrawSplash, so a derived class does not draw through
    // the bitmap's palette.
    if (previous)
        pDC->SelectPalette(previous, TRUE);
    CRect client;
    GetClientRect(&client);
    OnDrawSplash(pDC, client);
}

void SECSplashWnd::OnDrawSplash(CDC*, const CRect&)
{
}

void SECSplashWnd::OnPaint()
{
    CPaintDC dc(this);
    PaintSplash(&dc, GetBitmapPalette());
}

void SECSplashWnd::OnTimer(UINT_PTR nIDEvent)
{
    // Destroying the window also ends its timer, so no KillTimer is needed.
    if (nIDEvent == kCloseTimer)
        Dismiss();
}
