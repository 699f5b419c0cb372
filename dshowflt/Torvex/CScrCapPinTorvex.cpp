// The pin's ITorvex members: getters and setters of the capture settings, the callback
// object and the batch bracket ChangeSettings.
#include "CScrCapPin.h"

#include <math.h>

#include "RegionLimits.h"
#include "RegionOrder.h"
#include "StoredSettings.h"
#include "WindowGeometry.h"

namespace {

VARIANT_BOOL ToVariantBool(BOOL b)
{
    return b ? VARIANT_TRUE : VARIANT_FALSE;
}

// Only VARIANT_TRUE (-1) switches a flag on; every other value, 1 included, switches it off.
BOOL FromVariantBool(VARIANT_BOOL v)
{
    return v == VARIANT_TRUE ? TRUE : FALSE;
}

// The value comes in by reference, so a member passed directly is read only after the lock is
// held. A null pVal gives S_FALSE, which SUCCEEDED() still accepts.
template <class T, class U>
HRESULT GetValue(CCritSec* pLock, T* pVal, const U& value)
{
    CAutoLock lock(pLock);
    if (pVal == NULL)
        return S_FALSE;
    *pVal = static_cast<T>(value);
    return S_OK;
}

HRESULT GetFlag(CCritSec* pLock, VARIANT_BOOL* pVal, BOOL flag)
{
    return GetValue(pLock, pVal, ToVariantBool(flag));
}

HRESULT PutFlag(CCritSec* pLock, BOOL* pFlag, VARIANT_BOOL v)
{
    CAutoLock lock(pLock);
    *pFlag = FromVariantBool(v);
    return S_OK;
}

} // namespace

// Frame duration in 100 ns units, with the fraction cut off. A rate that leaves the clamp as 25
// gives 1000 / 25 = 40 ms, then 40 * 10000 = 400000; a rate of 30 gives 333333.
REFERENCE_TIME CScrCapPin::RateToFrameTime(float fRate)
{
    return static_cast<REFERENCE_TIME>((1000.0 / ClampFrameRate(fRate)) * 10000.0);
}

STDMETHODIMP CScrCapPin::get_CaptureSource(CaptureSourceConstants* pVal)
{
    return GetValue(&m_cSharedLock, pVal, m_CaptSource);
}

// Works in two halves: first the window and its rectangle are found and checked, then the members
// are written. A refused source therefore leaves the previous one fully in place.
STDMETHODIMP CScrCapPin::put_CaptureSource(CaptureSourceConstants newVal)
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_cSharedLock);
        // The unsigned cast turns negative values into very large ones, so one comparison refuses
        // both ends of the range.
        if (static_cast<ULONG>(newVal) > CAPTURE_SELECTEDWINDOW)
            return E_INVALIDARG;
        HWND hWnd = NULL;
        // The active window is looked up once, at this call, and its handle is stored; a later
        // change of the foreground window does not alter m_lWndHandle.
        if (newVal == CAPTURE_ACTIVEWINDOW || newVal == CAPTURE_ACTIVECLIENT)
            hWnd = GetForegroundWindow();
        else if (newVal == CAPTURE_SELECTEDWINDOW)
            hWnd = WindowFromLong(m_lWndHandle);
        RECT rc = {0, 0, 0, 0};
        // Full screen leaves hWnd null, so the stored handle becomes zero. A selected window is
        // measured in the same way as an active one; only CAPTURE_ACTIVECLIENT asks for the client
        // area.
        if (newVal == CAPTURE_FULLSCREEN)
            rc = ScreenRect();
        else
            ::GetVisibleWindow(hWnd, newVal == CAPTURE_ACTIVECLIENT ? CAPTURE_ACTIVECLIENT : CAPTURE_ACTIVEWINDOW, &rc);
        const LONG width = rc.right - rc.left;
        const LONG height = rc.bottom - rc.top;
        if (width <= 0 || height <= 0)
            return E_FAIL;
        m_lWndHandle = LongFromWindow(hWnd);
        m_lSourceWidth = width;
        m_lSourceHeight = height;
        m_CaptSource = newVal;
        // The new size must be stored before this: put_RegionRight refuses an edge beyond
        // m_lSourceWidth, so going from an 800 to a 1024 wide source would fail against the old
        // 800.
        ResetRegion(width, height);
        ResetInitOverlays();
        return S_OK;
    });
}

STDMETHODIMP CScrCapPin::get_SourceWindowHandle(long* pVal)
{
    return GetValue(&m_cSharedLock, pVal, m_lWndHandle);
}

// Also switches the source to CAPTURE_SELECTEDWINDOW and sets the region back to the whole window.
// A zero handle is accepted and gives a source of 0 by 0; any other value must name an existing
// window.
STDMETHODIMP CScrCapPin::put_SourceWindowHandle(long newVal)
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_cSharedLock);
        const HWND hWnd = WindowFromLong(newVal);
        if (hWnd != NULL && !IsWindow(hWnd))
            return E_INVALIDARG;
        RECT rc = {0, 0, 0, 0};
        // This is the full window rectangle in screen coordinates, borders included, whether or
        // not other windows cover it.
        if (hWnd != NULL)
            GetWindowRect(hWnd, &rc);
        m_lWndHandle = newVal;
        m_CaptSource = CAPTURE_SELECTEDWINDOW;
        m_lSourceWidth = rc.right - rc.left;
        m_lSourceHeight = rc.bottom - rc.top;
        ResetRegion(m_lSourceWidth, m_lSourceHeight);
        ResetInitOverlays();
        return S_OK;
    });
}

STDMETHODIMP CScrCapPin::get_CaptureFrameRate(float* pVal)
{
    return GetValue(&m_cSharedLock, pVal, m_fFrameRate);
}

STDMETHODIMP CScrCapPin::put_CaptureFrameRate(float newVal)
{
    CAutoLock lock(&m_cSharedLock);
    m_fFrameRate = ClampFrameRate(newVal);
    return S_OK;
}

STDMETHODIMP CScrCapPin::get_ShowCursor(VARIANT_BOOL* pVal)
{
    return GetFlag(&m_cSharedLock, pVal, m_bShowCursor);
}

STDMETHODIMP CScrCapPin::put_ShowCursor(VARIANT_BOOL newVal)
{
    return PutFlag(&m_cSharedLock, &m_bShowCursor, newVal);
}

STDMETHODIMP CScrCapPin::get_CursorIcon(CursorIconConstants* pVal)
{
    return GetValue(&m_cSharedLock, pVal, m_CursorIcon);
}

// Takes no lock itself; put_CursorIcon holds it around the call. An unknown value returns before
// m_CursorIcon is written, so the old cursor stays in use.
HRESULT CScrCapPin::LoadStockCursor(LONG icon)
{
    static const LPCTSTR kStock[] = {IDC_ARROW,    IDC_IBEAM,       IDC_WAIT,   IDC_CROSS,  IDC_UPARROW,
                                     IDC_SIZENWSE, IDC_SIZENESW,    IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL,
                                     IDC_NO,       IDC_APPSTARTING, IDC_HELP};
    // The constant is the table index itself, so kStock must keep the order of the constants from
    // CURSOR_ARROW to CURSOR_HELP. CURSOR_ACTUAL clears the handle, while CURSOR_CUSTOM leaves it
    // alone and only records the choice.
    if (icon >= CURSOR_ARROW && icon <= CURSOR_HELP)
        m_hCursorIcon = LoadCursor(NULL, kStock[icon]);
    else if (icon == CURSOR_ACTUAL)
        m_hCursorIcon = NULL;
    else if (icon != CURSOR_CUSTOM)
        return E_INVALIDARG;
    m_CursorIcon = static_cast<CursorIconConstants>(icon);
    return S_OK;
}

STDMETHODIMP CScrCapPin::put_CursorIcon(CursorIconConstants newVal)
{
    CAutoLock lock(&m_cSharedLock);
    return LoadStockCursor(newVal);
}

STDMETHODIMP CScrCapPin::get_SourceWidth(long* pVal)
{
    return GetValue(&m_cSharedLock, pVal, m_lSourceWidth);
}

STDMETHODIMP CScrCapPin::get_SourceHeight(long* pVal)
{
    return GetValue(&m_cSharedLock, pVal, m_lSourceHeight);
}

STDMETHODIMP CScrCapPin::get_EnableRegion(VARIANT_BOOL* pVal)
{
    return GetFlag(&m_cSharedLock, pVal, m_bEnableRgn);
}

STDMETHODIMP CScrCapPin::put_EnableRegion(VARIANT_BOOL newVal)
{
    return PutFlag(&m_cSharedLock, &m_bEnableRgn, newVal);
}

STDMETHODIMP CScrCapPin::get_RegionLeft(long* pVal)
{
    return GetValue(&m_cSharedLock, pVal, m_lLeft);
}

// The region keeps left < right, and the width is recomputed with each accepted edge. With right
// at 500, a left of 499 is accepted and gives width 1, while 500 is refused.
STDMETHODIMP CScrCapPin::put_RegionLeft(long newVal)
{
    CAutoLock lock(&m_cSharedLock);
    // The check uses the right edge held now, so the order of calls matters. Moving a region from
    // 0..100 to 200..300 needs the right edge first, because a left of 200 is refused while right
    // is still 100.
    if (!RegionEdgeInRange(newVal, VirtualScreenSize().cx) || newVal >= m_lRight)
        return E_INVALIDARG;
    m_lLeft = newVal;
    m_lRgnWidth = m_lRight - m_lLeft;
    return S_OK;
}

STDMETHODIMP CScrCapPin::get_RegionTop(long* pVal)
{
    return GetValue(&m_cSharedLock, pVal, m_lTop);
}

// Same rule as put_RegionLeft, on the vertical axis: top stays above bottom and the height
// follows.
STDMETHODIMP CScrCapPin::put_RegionTop(long newVal)
{
    CAutoLock lock(&m_cSharedLock);
    if (!RegionEdgeInRange(newVal, VirtualScreenSize().cy) || newVal >= m_lBottom)
        return E_INVALIDARG;
    m_lTop = newVal;
    m_lRgnHeight = m_lBottom - m_lTop;
    return S_OK;
}

STDMETHODIMP CScrCapPin::get_RegionRight(long* pVal)
{
    return GetValue(&m_cSharedLock, pVal, m_lRight);
}

STDMETHODIMP CScrCapPin::put_RegionRight(long newVal)
{
    CAutoLock lock(&m_cSharedLock);
    // Right is an exclusive edge, so it may equal the source width: for a source 800 wide, 800 is
    // accepted and 801 refused. The left setter needs no such test, as left stays below right.
    if (!RegionEdgeInRange(newVal, VirtualScreenSize().cx) || newVal <= m_lLeft || newVal > m_lSourceWidth)
        return E_INVALIDARG;
    m_lRight = newVal;
    m_lRgnWidth = m_lRight - m_lLeft;
    return S_OK;
}

STDMETHODIMP CScrCapPin::get_RegionBottom(long* pVal)
{
    return GetValue(&m_cSharedLock, pVal, m_lBottom);
}

STDMETHODIMP CScrCapPin::put_RegionBottom(long newVal)
{
    CAutoLock lock(&m_cSharedLock);
    // As for the right edge, the bottom may equal the source height but not pass it.
    if (!RegionEdgeInRange(newVal, VirtualScreenSize().cy) || newVal <= m_lTop || newVal > m_lSourceHeight)
        return E_INVALIDARG;
    m_lBottom = newVal;
    m_lRgnHeight = m_lBottom - m_lTop;
    return S_OK;
}

STDMETHODIMP CScrCapPin::get_ConnectionStatus(VARIANT_BOOL* pVal)
{
    CAutoLock lock(&m_cSharedLock);
    // Unlike the getters built on GetValue, a null pointer is a failure code here.
    if (pVal == NULL)
        return E_INVALIDARG;
    *pVal = ToVariantBool(IsConnected());
    return S_OK;
}

STDMETHODIMP CScrCapPin::get_ShowPanWindow(VARIANT_BOOL* pVal)
{
    return GetFlag(&m_cSharedLock, pVal, m_bShowPanWindow);
}

STDMETHODIMP CScrCapPin::put_ShowPanWindow(VARIANT_BOOL newVal)
{
    return PutFlag(&m_cSharedLock, &m_bShowPanWindow, newVal);
}

// Holds one reference on the callback object and drops it when the object is replaced or removed.
// The user data is a bare pointer that is stored on each call, even when the callback is null, so
// its memory stays the caller's concern.
STDMETHODIMP CScrCapPin::SetCallbackObject(ITorvexUserCallback* pCallbackObject, BYTE* pUserData)
{
    CAutoLock lock(&m_cSharedLock);
    m_pUserData = pUserData;
    if (pCallbackObject != NULL)
    {
        // The event is unsignaled while the pointer is exchanged and set again once the new object
        // is held.
        ResetEvent(m_hSetCBEvent);
        if (m_pCallbackObject != NULL)
            m_pCallbackObject->Release();
        m_pCallbackObject = pCallbackObject;
        m_pCallbackObject->AddRef();
        SetEvent(m_hSetCBEvent);
        return S_OK;
    }
    // A null callback removes the present one; with none set there is nothing to remove, and the
    // call fails.
    if (m_pCallbackObject == NULL)
        return E_POINTER;
    m_pCallbackObject->Release();
    m_pCallbackObject = NULL;
    return S_OK;
}

STDMETHODIMP CScrCapPin::get_ShowCrossLines(VARIANT_BOOL* pVal)
{
    return GetFlag(&m_cSharedLock, pVal, m_bShowCrossLines);
}

STDMETHODIMP CScrCapPin::put_ShowCrossLines(VARIANT_BOOL newVal)
{
    return PutFlag(&m_cSharedLock, &m_bShowCrossLines, newVal);
}

STDMETHODIMP CScrCapPin::get_ShowXYPosInfo(VARIANT_BOOL* pVal)
{
    return GetFlag(&m_cSharedLock, pVal, m_bShowXYPosInfo);
}

STDMETHODIMP CScrCapPin::put_ShowXYPosInfo(VARIANT_BOOL newVal)
{
    return PutFlag(&m_cSharedLock, &m_bShowXYPosInfo, newVal);
}

STDMETHODIMP CScrCapPin::get_ShowWHInfo(VARIANT_BOOL* pVal)
{
    return GetFlag(&m_cSharedLock, pVal, m_bShowWHInfo);
}

STDMETHODIMP CScrCapPin::put_ShowWHInfo(VARIANT_BOOL newVal)
{
    return PutFlag(&m_cSharedLock, &m_bShowWHInfo, newVal);
}

STDMETHODIMP CScrCapPin::get_WindowCaptureOption(WindowCaptureOptionConstants* pVal)
{
    return GetValue(&m_cSharedLock, pVal, m_WndCapOption);
}

STDMETHODIMP CScrCapPin::put_WindowCaptureOption(WindowCaptureOptionConstants newVal)
{
    CAutoLock lock(&m_cSharedLock);
    if (newVal != CAPTUREOPTION_VISIBLE_WINDOW && newVal != CAPTUREOPTION_ALL_WINDOW)
        return E_INVALIDARG;
    m_WndCapOption = newVal;
    return S_OK;
}

STDMETHODIMP CScrCapPin::get_TrackWindow(VARIANT_BOOL* pVal)
{
    return GetFlag(&m_cSharedLock, pVal, m_bTrackWindow);
}

STDMETHODIMP CScrCapPin::put_TrackWindow(VARIANT_BOOL newVal)
{
    return PutFlag(&m_cSharedLock, &m_bTrackWindow, newVal);
}

STDMETHODIMP CScrCapPin::get_FillColor(long* pVal)
{
    return GetValue(&m_cSharedLock, pVal, m_crFillColor);
}

STDMETHODIMP CScrCapPin::put_FillColor(long newVal)
{
    CAutoLock lock(&m_cSharedLock);
    m_crFillColor = static_cast<COLORREF>(newVal);
    // The brush always belongs to the current colour. The old one is deleted before its handle is
    // overwritten, or each colour change would leak a GDI object.
    if (m_hBrush != NULL)
        DeleteObject(m_hBrush);
    m_hBrush = CreateSolidBrush(m_crFillColor);
    return S_OK;
}

STDMETHODIMP CScrCapPin::get_NotifyCallback(long* pVal)
{
    return GetValue(&m_cSharedLock, pVal, m_NotifyCallback);
}

STDMETHODIMP CScrCapPin::put_NotifyCallback(long newVal)
{
    CAutoLock lock(&m_cSharedLock);
    // At least one of the three known bits must be set, so zero is refused. Further bits beside a
    // known one are stored unchanged.
    if ((newVal & (NOTIFY_CLOSE | NOTIFY_MINIMIZE | NOTIFY_AREACHANGE)) == 0)
        return E_INVALIDARG;
    m_NotifyCallback = newVal;
    return S_OK;
}

STDMETHODIMP CScrCapPin::get_OnSourceClose(SourceCloseConstants* pVal)
{
    return GetValue(&m_cSharedLock, pVal, m_OnSourceClose);
}

STDMETHODIMP CScrCapPin::put_OnSourceClose(SourceCloseConstants newVal)
{
    CAutoLock lock(&m_cSharedLock);
    // As in put_CaptureSource, the unsigned cast lets one comparison refuse negative values too.
    if (static_cast<ULONG>(newVal) > CLOSE_FILL_COLOR)
        return E_INVALIDARG;
    m_OnSourceClose = newVal;
    return S_OK;
}

STDMETHODIMP CScrCapPin::get_OnSourceMinimize(SourceMinimizeConstants* pVal)
{
    return GetValue(&m_cSharedLock, pVal, m_OnSourceMinimize);
}

STDMETHODIMP CScrCapPin::put_OnSourceMinimize(SourceMinimizeConstants newVal)
{
    CAutoLock lock(&m_cSharedLock);
    if (static_cast<ULONG>(newVal) > MINIMIZE_FILL_COLOR)
        return E_INVALIDARG;
    m_OnSourceMinimize = newVal;
    return S_OK;
}

STDMETHODIMP CScrCapPin::get_OnSourceAreaChange(SourceAreaChangeConstants* pVal)
{
    return GetValue(&m_cSharedLock, pVal, m_OnSourceAreaChange);
}

STDMETHODIMP CScrCapPin::put_OnSourceAreaChange(SourceAreaChangeConstants newVal)
{
    CAutoLock lock(&m_cSharedLock);
    // Choosing this mode clears the remembered overlays, even when it was already chosen.
    if (newVal == AREACHANGE_CAPTURE_OTHER_WINDOWS)
        ResetInitOverlays();
    else if (newVal != AREACHANGE_FILL_UNCOVERED_AREA)
        return E_INVALIDARG;
    m_OnSourceAreaChange = newVal;
    return S_OK;
}

STDMETHODIMP CScrCapPin::get_CustomCursor(long* pVal)
{
    // Windows handles of this kind carry 32 significant bits even in a 64-bit process, so they
    // survive the trip through long and back in put_CustomCursor.
    return GetValue(&m_cSharedLock, pVal, HandleToLong(m_hCustomCursor));
}

// Only stores the handle; m_CursorIcon does not change, so CURSOR_CUSTOM has to be chosen
// separately through put_CursorIcon.
STDMETHODIMP CScrCapPin::put_CustomCursor(long newVal)
{
    CAutoLock lock(&m_cSharedLock);
    m_hCustomCursor = static_cast<HCURSOR>(LongToHandle(newVal));
    return S_OK;
}

// Opens or closes a batch of changes. Callers pair the two calls: the flag raised by the first
// stays up until the second clears it.
STDMETHODIMP CScrCapPin::ChangeSettings(VARIANT_BOOL bBegin)
{
    return GuardedCall(
        [&]() -> HRESULT {
            // Any nonzero value opens the batch, 1 as well as VARIANT_TRUE, which differs from the
            // flag setters above.
            if (LOWORD(bBegin) != 0)
            {
                m_bDisableFillBuffer = true;
                return S_OK;
            }
            // The order matters: the bitmap header is rebuilt from the new settings before the
            // graph reconnects, and the flag is cleared only when both are done.
            InitializeBitmapHeader();
            if (IsConnected())
                ReconnectGraph(FALSE);
            m_bDisableFillBuffer = false;
            return S_OK;
        },
        S_OK);
}

// Callers store the new source size first, since the right and bottom setters check their edges
// against it.
void CScrCapPin::ResetRegion(LONG width, LONG height)
{
    PutRegionOrdered(this, 0, 0, width, height);
}

void CScrCapPin::ResetInitOverlays()
{
    m_lInitTopOverlay = 0;
    m_lInitBottomOverlay = 0;
    m_lInitLeftOverlay = 0;
    m_lInitRightOverlay = 0;
}
