// The capture pin's life, its media type, buffers, stream configuration and pin category.
#include "CScrCapPin.h"

#include <string.h>

#include "CScrCapFilter.h"
#include "CapturePinCategory.h"
#include "RgbSubtype.h"
#include "ReconnectGraph.h"
#include "WindowGeometry.h"

namespace {

// The display's bits per pixel, or 0 when no screen device context can be had.
WORD ScreenDepth()
{
    HDC hdc = GetDC(NULL);
    if (hdc == NULL)
        return 0;
    // Depth is bits per pixel times colour planes: 32 bits on one plane gives 32, 1 bit on four
    // planes gives 4.
    const int bits = GetDeviceCaps(hdc, BITSPIXEL) * GetDeviceCaps(hdc, PLANES);
    ReleaseDC(NULL, hdc);
    return static_cast<WORD>(bits);
}

LONG RowBytes(WORD depth, LONG width)
{
    // Rounds each row up to a whole DWORD, as DIB rows require: 101 pixels at 24 bits are 2424
    // bits, (2424 + 31) / 32 = 76 DWORDs, so 304 bytes rather than 303.
    return ((static_cast<LONG>(depth) * width + 31) / 32) * 4;
}

// Red, green and blue masks, in the order in which dwBitMasks holds them.
const DWORD kMasks555[3] = {0x7C00, 0x03E0, 0x001F};
const DWORD kMasks888[3] = {0xFF0000, 0x00FF00, 0x0000FF};

} // namespace

// The frame rate and m_rtRepeatTime must agree from the start: 10 frames per second is 1000000
// units of 100 ns.
CScrCapPin::CScrCapPin(HRESULT* phr, CScrCapFilter* pFilter, LPCWSTR pPinName)
    : CSourceStream(NAME("Kova Screen Capture Filter"), phr, pFilter, pPinName), m_CaptSource(CAPTURE_FULLSCREEN),
      m_lWndHandle(0), m_lLeft(0), m_lTop(0), m_lRight(0), m_lBottom(0), m_lSourceWidth(0), m_lSourceHeight(0),
      m_hCursorIcon(LoadCursor(NULL, IDC_ARROW)), m_CursorIcon(CURSOR_ACTUAL), m_fFrameRate(10.0f), m_bEnableRgn(FALSE),
      m_bShowCursor(TRUE), m_bShowPanWindow(TRUE), m_bShowCrossLines(TRUE), m_bShowXYPosInfo(TRUE), m_bShowWHInfo(TRUE),
      m_bTrackWindow(FALSE), m_crFillColor(0), m_NotifyCallback(7), m_OnSourceClose(CLOSE_CONTINUE_FROM_LAST_POS),
      m_OnSourceMinimize(MINIMIZE_CONTINUE_FROM_LAST_POS), m_OnSourceAreaChange(AREACHANGE_CAPTURE_OTHER_WINDOWS),
      m_WndCapOption(CAPTUREOPTION_VISIBLE_WINDOW), m_hCustomCursor(NULL), m_pUserData(NULL), m_pCallbackObject(NULL),
      m_hSetCBEvent(NULL), m_bPassOneSample(true), m_bPauseTimeCompensate(false), m_bToStop(true), m_lProp(1000),
      m_lLeftDest(0), m_lTopDest(0), m_lRightDest(0), m_lBottomDest(0), m_lLeftWnd(0), m_lTopWnd(0), m_hBrush(NULL),
      m_lInBitsPerPixel(0), m_lOutBitsPerPixel(0), m_lRgnWidth(0), m_lRgnHeight(0), m_lInitTopOverlay(0),
      m_lInitBottomOverlay(0), m_lInitLeftOverlay(0), m_lInitRightOverlay(0), m_pbiBitmap(NULL), m_hbiBitmap(NULL),
      m_cbHeader(0), m_WindowOffsets(), m_lFrame(0), m_bStopNotify(FALSE), m_bEnableSelectionTool(FALSE),
      m_bDisableFillBuffer(false), m_lOpenChanges(0), m_hUSER32DLL(NULL), m_pGetCurosrInfoFun(NULL),
      m_rtRepeatTime(1000000), m_rtGraphStart(0), m_pScrCapFilter(pFilter)
{
    const RECT screen = ScreenRect();
    m_rcOrgnRect = screen;
    m_rcVisibleWnd = screen;
    SetRectEmpty(&m_rcPreviousRect);
    const WORD depth = ScreenDepth();
    // Without a depth the source and region sizes stay at the zeros set above, while m_rcOrgnRect
    // still holds the screen rectangle.
    if (depth != 0)
    {
        m_lSourceWidth = m_lRight = m_lRgnWidth = screen.right;
        m_lSourceHeight = m_lBottom = m_lRgnHeight = screen.bottom;
        m_lInBitsPerPixel = m_lOutBitsPerPixel = depth;
    }
    // A manual-reset event, created unsignalled. If the name already exists, CreateEvent opens
    // that object and ignores the initial state, so the reset below is what clears it.
    m_hSetCBEvent = CreateEventA(NULL, TRUE, FALSE, "__Changing_CallBack");
    if (m_hSetCBEvent != NULL)
        ResetEvent(m_hSetCBEvent);
    m_hBrush = CreateSolidBrush(m_crFillColor);
    m_hUSER32DLL = LoadLibraryA("USER32.DLL");
    // The pointer stays NULL when the export can't be found, so it has to be tested before a call.
    // The module handle is held until the destructor, which keeps the address valid.
    if (m_hUSER32DLL != NULL)
        m_pGetCurosrInfoFun = reinterpret_cast<BOOL(WINAPI*)(PCURSORINFO)>(
            reinterpret_cast<void (*)()>(GetProcAddress(m_hUSER32DLL, "GetCursorInfo")));
}

CScrCapPin::~CScrCapPin()
{
    if (m_hUSER32DLL != NULL)
        FreeLibrary(m_hUSER32DLL);
    if (m_pCallbackObject != NULL)
        m_pCallbackObject->Release();
    if (m_hSetCBEvent != NULL)
        CloseHandle(m_hSetCBEvent);
    m_rgnWnd.Destroy();
    m_fndTool.Destroy();
    m_surface.Free();
    if (m_hBrush != NULL)
        DeleteObject(m_hBrush);
    // The header block stays locked for its whole life, since AllocateHeader keeps the pointer it
    // locked. The unlock here balances that before the free.
    if (m_hbiBitmap != NULL)
    {
        GlobalUnlock(m_hbiBitmap);
        GlobalFree(m_hbiBitmap);
    }
}

STDMETHODIMP CScrCapPin::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    // Each interface is a separate base with its own vtable, so the cast picks the right one;
    // GetInterface adds the caller's reference.
    if (riid == IID_IAMStreamConfig)
        return GetInterface(static_cast<IAMStreamConfig*>(this), ppv);
    // ITorvex also answers for IDispatch, so automation clients reach the settings through the
    // same base.
    if (riid == IID_ITorvex || riid == IID_IDispatch)
        return GetInterface(static_cast<ITorvex*>(this), ppv);
    if (riid == IID_IKsPropertySet)
        return GetInterface(static_cast<IKsPropertySet*>(this), ppv);
    return CSourceStream::NonDelegatingQueryInterface(riid, ppv);
}

LONG CScrCapPin::FrameWidth() const
{
    // The region's size counts only while the region is enabled; otherwise the whole source
    // rectangle is the frame. The header, the offered type and CheckMediaType all take their size
    // from this pair, which keeps them in step.
    return m_bEnableRgn ? m_lRgnWidth : m_rcOrgnRect.right - m_rcOrgnRect.left;
}

LONG CScrCapPin::FrameHeight() const
{
    return m_bEnableRgn ? m_lRgnHeight : m_rcOrgnRect.bottom - m_rcOrgnRect.top;
}

LONG CScrCapPin::FrameSize(LONG width, LONG height) const
{
    // The output depth is used here, not the input depth. 1920 by 1080 at 32 bits gives 7680 *
    // 1080 = 8294400 bytes.
    return RowBytes(m_lOutBitsPerPixel, width) * height;
}

// Header room: 40 bytes and a colour table of 2^depth entries up to 8 bits; above that room
// for the three colour masks the system may write.
BOOL CScrCapPin::AllocateHeader()
{
    // At 8 bits this is 256 entries, so 40 + 1024 = 1064 bytes; at 32 bits it is 40 + 12 = 52.
    const DWORD entries = m_lOutBitsPerPixel <= 8 ? (1u << m_lOutBitsPerPixel) : 3;
    const DWORD cb = sizeof(BITMAPINFOHEADER) + entries * sizeof(RGBQUAD);
    // A block that is large enough is reused, so a change to a lower depth allocates nothing. The
    // pointer is tested too, because a failed GlobalAlloc below leaves m_cbHeader at its old
    // value.
    if (m_pbiBitmap != NULL && m_cbHeader >= cb)
        return TRUE;
    if (m_hbiBitmap != NULL)
    {
        GlobalUnlock(m_hbiBitmap);
        GlobalFree(m_hbiBitmap);
        m_hbiBitmap = NULL;
        m_pbiBitmap = NULL;
    }
    m_hbiBitmap = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, cb);
    if (m_hbiBitmap == NULL)
        return FALSE;
    m_pbiBitmap = static_cast<BITMAPINFOHEADER*>(GlobalLock(m_hbiBitmap));
    m_cbHeader = m_pbiBitmap != NULL ? cb : 0;
    return m_pbiBitmap != NULL;
}

// Needs a header from AllocateHeader: m_pbiBitmap is written without a test.
void CScrCapPin::SetHeaderDimension()
{
    if (m_WndCapOption == CAPTUREOPTION_VISIBLE_WINDOW && m_CaptSource != CAPTURE_FULLSCREEN && m_bEnableRgn)
    {
        const RECT screen = ScreenRect();
        // Touching a screen edge is enough, as the comparisons include equality. The region is
        // then sized from its left and top to the end of the source rectangle: 800 wide with
        // m_lLeft at 100 gives a region width of 700.
        if (m_rcOrgnRect.left <= 0 || m_rcOrgnRect.top <= 0 || m_rcOrgnRect.right >= screen.right ||
            m_rcOrgnRect.bottom >= screen.bottom)
        {
            m_lRgnWidth = m_lRight = (m_rcOrgnRect.right - m_rcOrgnRect.left) - m_lLeft;
            m_lRgnHeight = m_lBottom = (m_rcOrgnRect.bottom - m_rcOrgnRect.top) - m_lTop;
        }
    }
    // Read only after the adjustment above, because FrameWidth and FrameHeight return the region
    // size it may have changed.
    m_pbiBitmap->biWidth = FrameWidth();
    m_pbiBitmap->biHeight = FrameHeight();
    m_pbiBitmap->biSizeImage = static_cast<DWORD>(FrameSize(m_pbiBitmap->biWidth, m_pbiBitmap->biHeight));
}

void CScrCapPin::InitializeBitmapHeader()
{
    // GetMediaType and GeneratePalette call in with this lock already held. That works because
    // CCritSec is a Windows critical section, which its owning thread may enter again.
    CAutoLock lock(&m_cSharedLock);
    // The depth follows the display only while the pin is unconnected. Once connected, the depth
    // agreed in CompleteConnect must stand, or frames would no longer match the negotiated type.
    if (!IsConnected())
    {
        const WORD depth = ScreenDepth();
        if (depth == 0)
            return;
        m_lOutBitsPerPixel = depth;
    }
    const HWND hWnd = WindowFromLong(m_lWndHandle);
    // There are three cases: a visible, unminimized window refreshes the rectangle, no window at
    // all means the full screen, and a window that is hidden, minimized or destroyed leaves the
    // last known rectangle in place.
    if (hWnd != NULL && IsWindow(hWnd) && IsWindowVisible(hWnd) && !IsIconic(hWnd))
    {
        // The leading :: is needed to reach the free functions, because the class has members of
        // the same names.
        if (UseWholeWindowForm())
            ::GetAllWindow(hWnd, m_CaptSource, &m_rcOrgnRect);
        else
            ::GetVisibleWindow(hWnd, m_CaptSource, &m_rcOrgnRect);
    }
    else if (hWnd == NULL)
    {
        m_rcOrgnRect = ScreenRect();
    }
    if (!AllocateHeader())
        return;
    m_pbiBitmap->biSize = sizeof(BITMAPINFOHEADER);
    m_pbiBitmap->biBitCount = m_lOutBitsPerPixel;
    // At 16 bits BI_RGB means 5-5-5, the same layout that GetMediaType spells out through
    // kMasks555.
    m_pbiBitmap->biCompression = BI_RGB;
    SetHeaderDimension();
    m_pbiBitmap->biPlanes = 1;
    m_pbiBitmap->biClrUsed = 0;
    m_lLeftDest = m_lTopDest = m_lRightDest = m_lBottomDest = 0;
    // The source as it is now is the base of the tracking: a rebuilt header is no move or
    // resize of the window.
    m_rcPreviousRect = CurrentSourceRect();
    RefreshVisibleRect();
}

void CScrCapPin::CreateObjects()
{
    m_surface.Create(m_pbiBitmap);
    if (m_surface.ScreenDC() == NULL)
        return;
    // The brush is replaced so that it takes up the current fill colour; the old one is deleted
    // first, since the pin owns exactly one.
    if (m_hBrush != NULL)
        DeleteObject(m_hBrush);
    m_hBrush = CreateSolidBrush(m_crFillColor);
}

// For depths up to 8 bits. It needs the memory DC and bitmap, so CreateObjects must have run
// before it.
HRESULT CScrCapPin::GeneratePalette(VIDEOINFO* pvi)
{
    CAutoLock lock(&m_cSharedLock);
    InitializeBitmapHeader();
    if (m_surface.MemoryDC() == NULL || m_surface.Bitmap() == NULL || m_pbiBitmap == NULL)
        return E_FAIL;
    DrawOnDC(TRUE);
    const DWORD entries = 1u << m_lOutBitsPerPixel;
    // With no pixel buffer and biBitCount already set, GetDIBits fills in the header and the
    // colour table behind it without copying rows. AllocateHeader reserved the room for that
    // table.
    if (!GetDIBits(m_surface.MemoryDC(), m_surface.Bitmap(), 0, 0, NULL, reinterpret_cast<BITMAPINFO*>(m_pbiBitmap),
                   DIB_RGB_COLORS))
        return E_FAIL;
    // bmiColors holds 256 entries, which is just what 8 bits need.
    memcpy(pvi->bmiColors, reinterpret_cast<BYTE*>(m_pbiBitmap) + sizeof(BITMAPINFOHEADER), entries * sizeof(RGBQUAD));
    pvi->bmiHeader.biClrUsed = entries;
    return S_OK;
}

// Not a pure query: it also resets m_rtRepeatTime and rebuilds the header and GDI objects from the
// source as it is now. GetFormat, GetStreamCaps, SetFormat and ReconnectGraph all come through
// here and rely on that refresh.
HRESULT CScrCapPin::GetMediaType(int iPosition, CMediaType* pmt)
{
    CheckPointer(pmt, E_POINTER);
    // Where both locks are held, the filter's state lock is taken before m_cSharedLock. Reversing
    // the order in one place could deadlock two threads.
    CAutoLock stateLock(m_pFilter->pStateLock());
    if (iPosition < 0)
        return E_INVALIDARG;
    if (iPosition > 0)
        return VFW_S_NO_MORE_ITEMS;
    // The buffer belongs to pmt, so the early returns below don't leak it.
    VIDEOINFO* pvi = reinterpret_cast<VIDEOINFO*>(pmt->AllocFormatBuffer(sizeof(VIDEOINFO)));
    if (pvi == NULL)
        return E_UNEXPECTED;
    ZeroMemory(pvi, sizeof(VIDEOINFO));

    CAutoLock lock(&m_cSharedLock);
    pvi->AvgTimePerFrame = RateToFrameTime(m_fFrameRate);
    m_rtRepeatTime = pvi->AvgTimePerFrame;
    if (!IsConnected())
    {
        const WORD depth = ScreenDepth();
        // S_FALSE passes the SUCCEEDED test though no type was filled in, which is why callers
        // here compare with S_OK.
        if (depth == 0)
            return S_FALSE;
        m_lOutBitsPerPixel = depth;
    }
    const GUID* subtype = K_RgbSubtype(m_lOutBitsPerPixel);
    if (subtype == NULL)
        return E_UNEXPECTED;
    pvi->bmiHeader.biCompression = BI_RGB;
    // The masks state 5-5-5 outright, since a 16-bit pixel could also be 5-6-5.
    if (m_lOutBitsPerPixel == 16)
    {
        pvi->bmiHeader.biCompression = BI_BITFIELDS;
        memcpy(pvi->dwBitMasks, kMasks555, sizeof kMasks555);
    }
    pvi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    pvi->bmiHeader.biPlanes = 1;
    pvi->bmiHeader.biBitCount = m_lOutBitsPerPixel;

    // The order matters: the old surface goes first, then the header is brought up to date, then
    // new objects are made from that header.
    m_surface.Free();
    InitializeBitmapHeader();
    CreateObjects();
    if (m_lOutBitsPerPixel <= 8)
    {
        const HRESULT hr = GeneratePalette(pvi);
        if (FAILED(hr))
            return hr;
    }
    // The size is read only now, because InitializeBitmapHeader may have changed the source
    // rectangle or the region.
    pvi->bmiHeader.biWidth = FrameWidth();
    pvi->bmiHeader.biHeight = FrameHeight();
    pvi->bmiHeader.biSizeImage = static_cast<DWORD>(FrameSize(pvi->bmiHeader.biWidth, pvi->bmiHeader.biHeight));

    pmt->SetType(&MEDIATYPE_Video);
    pmt->SetFormatType(&FORMAT_VideoInfo);
    pmt->SetTemporalCompression(FALSE);
    pmt->SetSubtype(subtype);
    // A non-zero sample size also marks the type as fixed-size, which CheckMediaType demands.
    pmt->SetSampleSize(pvi->bmiHeader.biSizeImage);
    return S_OK;
}

HRESULT CScrCapPin::CheckMediaType(const CMediaType* pmt)
{
    CheckPointer(pmt, E_POINTER);
    CAutoLock stateLock(m_pFilter->pStateLock());
    if (*pmt->Type() != MEDIATYPE_Video || !pmt->IsFixedSize() || *pmt->FormatType() != FORMAT_VideoInfo ||
        pmt->FormatLength() < sizeof(VIDEOINFOHEADER) || pmt->Format() == NULL)
        return E_FAIL;
    LONG expected;
    {
        // The lock covers just the geometry, which other threads may change; the rest of the check
        // reads only the proposed type.
        CAutoLock lock(&m_cSharedLock);
        expected = FrameSize(FrameWidth(), FrameHeight());
    }
    // The type must fit the source as it is now: for 800 by 600 at 32 bits only a sample size of
    // 1920000 passes. A type kept from before a resize is therefore refused.
    if (static_cast<LONG>(pmt->GetSampleSize()) != expected)
        return E_FAIL;
    const GUID& sub = *pmt->Subtype();
    if (sub != MEDIASUBTYPE_RGB1 && sub != MEDIASUBTYPE_RGB4 && sub != MEDIASUBTYPE_RGB8 &&
        sub != MEDIASUBTYPE_RGB555 && sub != MEDIASUBTYPE_RGB24 && sub != MEDIASUBTYPE_RGB32)
        return E_FAIL;
    const VIDEOINFOHEADER* pvih = reinterpret_cast<const VIDEOINFOHEADER*>(pmt->Format());
    if (pvih->bmiHeader.biCompression == BI_RGB)
        return S_OK;
    // The masks lie beyond VIDEOINFOHEADER, so the longer length has to be proved before they are
    // read.
    if (pvih->bmiHeader.biCompression != BI_BITFIELDS || pmt->FormatLength() < sizeof(VIDEOINFO))
        return E_FAIL;
    const DWORD* masks = reinterpret_cast<const VIDEOINFO*>(pvih)->dwBitMasks;
    if (pvih->bmiHeader.biBitCount == 16 && memcmp(masks, kMasks555, sizeof kMasks555) == 0)
        return S_OK;
    if (pvih->bmiHeader.biBitCount == 32 && memcmp(masks, kMasks888, sizeof kMasks888) == 0)
        return S_OK;
    return E_FAIL;
}

HRESULT CScrCapPin::SetMediaType(const CMediaType* pmt)
{
    CAutoLock stateLock(m_pFilter->pStateLock());
    // The base class stores the type in m_mt, which CompleteConnect and DecideBufferSize read
    // later.
    const HRESULT hr = CSourceStream::SetMediaType(pmt);
    if (FAILED(hr))
        return hr;
    if (pmt->FormatLength() < sizeof(VIDEOINFOHEADER) || pmt->Format() == NULL)
        return hr;
    CAutoLock lock(&m_cSharedLock);
    // The time per frame of a type from anywhere (a connecting pin, IAMStreamConfig) is held
    // to the rates the engine supports: zero or negative would make the frame loop spin.
    const REFERENCE_TIME avg = reinterpret_cast<const VIDEOINFOHEADER*>(pmt->Format())->AvgTimePerFrame;
    // A time of 0 means no rate was given and counts as 30 frames per second; 1000000 gives 10.
    const float rate = avg != 0 ? static_cast<float>(10000000.0 / static_cast<double>(avg)) : 30.0f;
    m_fFrameRate = ClampFrameRate(rate);
    // If the clamp left the rate alone, the caller's exact time is kept, avoiding a rounding trip
    // through float. A clamped rate or a time of 0 gets its time worked out from m_fFrameRate.
    m_rtRepeatTime = (m_fFrameRate == rate && avg > 0) ? avg : RateToFrameTime(m_fFrameRate);
    return hr;
}

HRESULT CScrCapPin::CompleteConnect(IPin* pReceivePin)
{
    OutputDebugStringA("CompleteConnect\n");
    // Must come before the base call, which goes on to settle the allocator. From here on the
    // depth is the negotiated one, and IsConnected keeps it from being overwritten by the
    // display's.
    if (m_mt.FormatLength() >= sizeof(VIDEOINFOHEADER) && m_mt.Format() != NULL)
        m_lOutBitsPerPixel = reinterpret_cast<const VIDEOINFOHEADER*>(m_mt.Format())->bmiHeader.biBitCount;
    return CSourceStream::CompleteConnect(pReceivePin);
}

STDMETHODIMP CScrCapPin::Disconnect()
{
    return CSourceStream::Disconnect();
}

HRESULT CScrCapPin::DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pRequest)
{
    CheckPointer(pAlloc, E_POINTER);
    CheckPointer(pRequest, E_POINTER);
    CAutoLock stateLock(m_pFilter->pStateLock());
    // The buffer size comes from the agreed type rather than the live geometry, so the buffers fit
    // what was negotiated even if the window has since been resized.
    if (m_mt.FormatLength() < sizeof(VIDEOINFOHEADER) || m_mt.Format() == NULL)
        return E_FAIL;
    return RequestAllocatorBuffers(
        pAlloc, pRequest, 1,
        static_cast<long>(reinterpret_cast<const VIDEOINFOHEADER*>(m_mt.Format())->bmiHeader.biSizeImage));
}

STDMETHODIMP CScrCapPin::Notify(IBaseFilter*, Quality q)
{
    // 1000 stands for normal speed in a quality message, hence the value set in the constructor.
    // The message is absorbed here and not passed upstream.
    m_lProp = q.Proportion;
    return S_OK;
}

HRESULT CScrCapPin::CurrentMediaTypeAt0(CMediaType* pmt)
{
    return GetMediaType(0, pmt);
}

STDMETHODIMP CScrCapPin::GetFormat(AM_MEDIA_TYPE** ppmt)
{
    CheckPointer(ppmt, E_POINTER);
    return GuardedCall([&]() -> HRESULT {
        CMediaType mt;
        const HRESULT hr = CurrentMediaTypeAt0(&mt);
        // S_FALSE becomes a real failure, since a COM caller testing with SUCCEEDED would
        // otherwise expect a type in *ppmt.
        if (hr != S_OK)
            return FAILED(hr) ? hr : E_FAIL;
        *ppmt = CreateMediaType(&mt);
        // The caller owns the returned copy and its format block; the local mt frees its own on
        // return.
        return *ppmt != NULL ? S_OK : E_OUTOFMEMORY;
    });
}

STDMETHODIMP CScrCapPin::GetNumberOfCapabilities(int* piCount, int* piSize)
{
    CheckPointer(piCount, E_POINTER);
    CheckPointer(piSize, E_POINTER);
    *piCount = 1;
    *piSize = sizeof(VIDEO_STREAM_CONFIG_CAPS);
    return S_OK;
}

STDMETHODIMP CScrCapPin::GetStreamCaps(int iIndex, AM_MEDIA_TYPE** ppmt, BYTE* pSCC)
{
    if (iIndex != 0)
        return E_INVALIDARG;
    CheckPointer(ppmt, E_POINTER);
    // Both pointers are checked before GetFormat allocates, so a bad pSCC can't leave a media type
    // behind.
    CheckPointer(pSCC, E_POINTER);
    // Called before the shared lock is taken, because it takes the filter's state lock inside and
    // the order must stay state lock first. It also refreshes the geometry read below.
    const HRESULT hr = GetFormat(ppmt);
    if (FAILED(hr))
        return hr;
    CAutoLock lock(&m_cSharedLock);
    const LONG width = FrameWidth();
    const LONG height = FrameHeight();
    const RECT screen = ScreenRect();
    VIDEO_STREAM_CONFIG_CAPS caps;
    ZeroMemory(&caps, sizeof caps);
    caps.guid = (*ppmt)->formattype;
    caps.VideoStandard = 0;
    caps.InputSize.cx = caps.MinCroppingSize.cx = caps.MaxCroppingSize.cx = width;
    caps.InputSize.cy = caps.MinCroppingSize.cy = caps.MaxCroppingSize.cy = height;
    caps.CropGranularityX = width;
    caps.CropGranularityY = height;
    caps.MinOutputSize.cx = 1;
    caps.MinOutputSize.cy = 1;
    caps.MaxOutputSize.cx = screen.right;
    caps.MaxOutputSize.cy = screen.bottom;
    caps.OutputGranularityX = width;
    caps.OutputGranularityY = height;
    caps.MinFrameInterval = 99999998;
    caps.MaxFrameInterval = 333333;
    caps.MinBitsPerSecond = static_cast<LONG>(m_fFrameRate * 24.0f);
    caps.MaxBitsPerSecond = static_cast<LONG>(static_cast<double>(height) * width * m_fFrameRate * 24.0);
    // The structure is built locally and copied by bytes, since pSCC is a plain byte pointer with
    // no promise of alignment.
    memcpy(pSCC, &caps, sizeof caps);
    return S_OK;
}

STDMETHODIMP CScrCapPin::SetFormat(AM_MEDIA_TYPE* pmt)
{
    CheckPointer(pmt, E_POINTER);
    return GuardedCall([&]() -> HRESULT {
        CAutoLock stateLock(m_pFilter->pStateLock());
        FILTER_STATE state;
        if (m_pFilter->GetState(INFINITE, &state) != S_OK)
            return E_UNEXPECTED;
        CMediaType current;
        // Asking for the same format again ends here without a reconnect. The call also refreshes
        // the source size that CheckMediaType compares with next.
        if (CurrentMediaTypeAt0(&current) == S_OK && current == CMediaType(*pmt))
            return S_OK;
        const CMediaType wanted(*pmt);
        if (CheckMediaType(&wanted) != S_OK)
            return E_INVALIDARG;
        // The downstream pin is asked before anything is changed, so its refusal leaves the
        // present type and connection as they were.
        if (IsConnected() && GetConnected()->QueryAccept(pmt) != S_OK)
            return E_INVALIDARG;
        // The pin takes the new type first, then the graph is asked to reconnect it with that
        // type. Unconnected, setting the type is all there is to do.
        HRESULT hr = SetMediaType(&wanted);
        if (SUCCEEDED(hr) && IsConnected())
            hr = m_pFilter->ReconnectPin(this, pmt);
        return hr;
    });
}

STDMETHODIMP CScrCapPin::Set(REFGUID, DWORD, LPVOID, DWORD, LPVOID, DWORD)
{
    // The property set can only be read.
    return E_NOTIMPL;
}

STDMETHODIMP CScrCapPin::Get(REFGUID guidPropSet, DWORD dwPropID, LPVOID, DWORD, LPVOID pPropData, DWORD cbPropData,
                             DWORD* pcbReturned)
{
    return K_GetCapturePinCategory(guidPropSet, dwPropID, pPropData, cbPropData, pcbReturned);
}

STDMETHODIMP CScrCapPin::QuerySupported(REFGUID guidPropSet, DWORD dwPropID, DWORD* pTypeSupport)
{
    return K_QueryCapturePinCategory(guidPropSet, dwPropID, pTypeSupport);
}

HRESULT CScrCapPin::GetNumDropped(long* plDropped)
{
    CheckPointer(plDropped, E_POINTER);
    CAutoLock lock(&m_cSharedLock);
    *plDropped = m_droppedFrames.Count();
    return S_OK;
}

// The result is the frame count less the dropped count, so it relies on m_lFrame counting dropped
// frames too: 100 frames with 3 dropped gives 97.
HRESULT CScrCapPin::GetNumNotDropped(long* plNotDropped)
{
    CheckPointer(plNotDropped, E_POINTER);
    CAutoLock lock(&m_cSharedLock);
    *plNotDropped = static_cast<long>(m_lFrame - m_droppedFrames.Count());
    return S_OK;
}

HRESULT CScrCapPin::GetDroppedInfo(long lSize, long* plArray, long* plNumCopied)
{
    CAutoLock lock(&m_cSharedLock);
    return m_droppedFrames.CopyTo(lSize, plArray, plNumCopied);
}

HRESULT CScrCapPin::GetAverageFrameSize(long* plAverageSize)
{
    // Frames are uncompressed, so the average is simply the size of a frame with the current
    // geometry.
    CheckPointer(plAverageSize, E_POINTER);
    CAutoLock lock(&m_cSharedLock);
    if (m_bEnableRgn)
        *plAverageSize = FrameSize(m_lRgnWidth, m_lRgnHeight);
    else
        *plAverageSize = FrameSize(m_rcOrgnRect.right - m_rcOrgnRect.left, m_rcOrgnRect.bottom - m_rcOrgnRect.top);
    return S_OK;
}

HRESULT CScrCapPin::ReconnectGraph(BOOL bRestart)
{
    if (!IsConnected())
        return S_OK;
    CMediaType mt;
    // Rebuilds the type from the changed settings; SetMediaType below then makes it the pin's own
    // before the graph is touched.
    HRESULT hr = GetMediaType(0, &mt);
    if (hr != S_OK)
        return FAILED(hr) ? hr : E_FAIL;
    hr = SetMediaType(&mt);
    if (FAILED(hr))
        return hr;
    // GetFilterGraph adds no reference, so pGraph is not released here, unlike the builder
    // obtained through QueryInterface.
    IFilterGraph* pGraph = m_pFilter->GetFilterGraph();
    IGraphBuilder* pBuilder = NULL;
    if (pGraph != NULL)
        pGraph->QueryInterface(IID_IGraphBuilder, reinterpret_cast<void**>(&pBuilder));
    if (pBuilder != NULL)
    {
        // The streaming thread must stop delivering before its connection is changed. In a stopped
        // filter there is no such thread to command.
        if (!m_pFilter->IsStopped())
            CSourceStream::Stop();
        hr = KChangeMT(pBuilder, this, &mt, bRestart);
        if (FAILED(hr))
            ShowReconnectFailure(hr);
        pBuilder->Release();
    }
    if (!IsConnected())
    {
        // The earlier pointer has been released, so it is cleared first; otherwise a NULL graph
        // would leave a dangling pointer to pass the test below.
        pBuilder = NULL;
        if (pGraph != NULL)
            pGraph->QueryInterface(IID_IGraphBuilder, reinterpret_cast<void**>(&pBuilder));
        if (pBuilder == NULL)
            return S_FALSE;
        hr = pBuilder->Connect(this, NULL);
        pBuilder->Release();
    }
    return hr;
}

void CScrCapPin::OnFilterStop()
{
    // The flag is atomic, so the streaming thread sees it without the shared lock, and a state
    // change need not wait for a frame in progress.
    m_bToStop = true;
}

void CScrCapPin::OnFilterPause()
{
    m_bPassOneSample = true;
    m_bPauseTimeCompensate = true;
    m_bToStop = true;
}

// Sets the same two flags as a pause but leaves m_bToStop as it stands.
void CScrCapPin::OnFilterRun()
{
    m_bPassOneSample = true;
    m_bPauseTimeCompensate = true;
}
