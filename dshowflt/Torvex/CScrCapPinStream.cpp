// The capture pin's streaming thread: stream start and end, the frame loop, frame timing
// and dropped frames, the screen grab with the cursor, and the source-window notifications.
#include "CScrCapPin.h"

#include <string.h>

#include "CScrCapFilter.h"
#include "ComPtr.h"
#include "WindowGeometry.h"

// The full screen cannot disappear. For a window source, a hidden window and a null handle count
// as closed, just like a destroyed window.
BOOL CScrCapPin::SourceWindowGone() const
{
    if (m_CaptSource == CAPTURE_FULLSCREEN)
        return FALSE;
    const HWND hWnd = WindowFromLong(m_lWndHandle);
    return !IsWindow(hWnd) || !IsWindowVisible(hWnd);
}

// Callers test SourceWindowGone first. A minimized window is still visible in the sense of
// IsWindowVisible, so it does not fall into that earlier case.
BOOL CScrCapPin::SourceWindowMinimized() const
{
    return m_CaptSource != CAPTURE_FULLSCREEN && IsIconic(WindowFromLong(m_lWndHandle));
}

// Prepares a fresh stream. The order matters: the starting rectangle becomes the reference for
// tracking, the offsets are cleared, and only then is the visible rectangle measured against them.
// The source size, the header and the drawing objects follow from those results.
HRESULT CScrCapPin::OnThreadCreate()
{
    CAutoLock lock(&m_cSharedLock);
    OutputDebugStringA("OnThreadCreate()\n");
    // Lets the loop deliver one frame while the graph is paused, because a DirectShow renderer
    // completes its pause only after receiving a sample.
    m_bPassOneSample = true;
    m_rtGraphStart = 0;
    m_lFrame = 0;
    m_bPauseTimeCompensate = false;
    m_droppedFrames.Reset();

    const HWND hWnd = WindowFromLong(m_lWndHandle);
    // A window that is set but hidden or minimized matches neither branch, so the rectangle from
    // before is kept.
    if (hWnd != NULL && IsWindow(hWnd) && IsWindowVisible(hWnd) && !IsIconic(hWnd))
        m_rcOrgnRect =
            SourceBaseRect(hWnd, m_CaptSource == CAPTURE_ACTIVECLIENT ? CAPTURE_ACTIVECLIENT : CAPTURE_ACTIVEWINDOW);
    else if (hWnd == NULL)
        m_rcOrgnRect = ScreenRect();
    m_rcPreviousRect = m_rcOrgnRect;
    ZeroMemory(&m_WindowOffsets, sizeof m_WindowOffsets);
    RefreshVisibleRect();
    // The starting overlap matters only when uncovered strips will be painted. Without this
    // baseline, parts that were already covered would be filled as if the source had changed.
    if (m_WndCapOption == CAPTUREOPTION_VISIBLE_WINDOW && m_OnSourceAreaChange == AREACHANGE_FILL_UNCOVERED_AREA &&
        hWnd != NULL && IsWindow(hWnd) && IsWindowVisible(hWnd) && !IsIconic(hWnd))
        FindInitOverlay();
    // Read after FindInitOverlay, which may have replaced the visible rectangle.
    m_lLeftWnd = m_rcVisibleWnd.left;
    m_lTopWnd = m_rcVisibleWnd.top;
    m_lSourceWidth = m_rcPreviousRect.right - m_rcPreviousRect.left;
    m_lSourceHeight = m_rcPreviousRect.bottom - m_rcPreviousRect.top;
    m_bToStop = false;

    m_surface.Free();
    InitializeBitmapHeader();
    CreateObjects();
    return S_OK;
}

HRESULT CScrCapPin::OnThreadDestroy()
{
    CAutoLock lock(&m_cSharedLock);
    if (m_hbiBitmap != NULL)
    {
        // The header pointer comes from locking this memory block, so both are cleared together.
        // The drawing methods treat a null header as a reason to do nothing.
        GlobalUnlock(m_hbiBitmap);
        GlobalFree(m_hbiBitmap);
        m_hbiBitmap = NULL;
        m_pbiBitmap = NULL;
        m_cbHeader = 0;
    }
    m_droppedFrames.FreeNumbers();
    m_bToStop = true;
    return S_OK;
}

// Waits at most 100 ms for a pending state change. Once m_bToStop is set the answer is FALSE, so
// the loop does not go on idling for a stream that is ending.
BOOL CScrCapPin::IsFilterPausedWaiting()
{
    FILTER_STATE state = State_Stopped;
    m_pFilter->GetState(100, &state);
    return state == State_Paused && !m_bToStop;
}

// Makes and delivers frames until a command arrives. CMD_STOP ends it with S_FALSE; a source that
// closes or is minimized under a stop setting, or a downstream filter that refuses a sample, ends
// it with S_OK. Each wait is kept short so that CheckRequest is reached again soon.
HRESULT CScrCapPin::DoBufferProcessingLoop()
{
    OnThreadStartPlay();
    Command com;
    do
    {
        while (!CheckRequest(&com))
        {
            if (!m_bPassOneSample && IsFilterPausedWaiting())
            {
                Sleep(1);
                continue;
            }
            SendNotifications();
            {
                CAutoLock lock(&m_cSharedLock);
                if (SourceWindowGone())
                {
                    if (m_OnSourceClose == CLOSE_STOP_CAPTURING)
                    {
                        DeliverEndOfStream();
                        return S_OK;
                    }
                }
                else if (SourceWindowMinimized())
                {
                    if (m_OnSourceMinimize == MINIMIZE_PAUSE_CAPTURING)
                    {
                        // Paused while minimised; a short sleep keeps the wait off the processor.
                        Sleep(1);
                        continue;
                    }
                    if (m_OnSourceMinimize == MINIMIZE_STOP_CAPTURING)
                    {
                        DeliverEndOfStream();
                        return S_OK;
                    }
                }
            }
            IMediaSample* pSample = NULL;
            // No buffer can be had while the allocator is decommitted, for example, so the loop
            // sleeps and looks for a command before it tries again.
            if (FAILED(GetDeliveryBuffer(&pSample, NULL, NULL, 0)))
            {
                Sleep(1);
                continue;
            }
            const HRESULT hr = FillBuffer(pSample);
            if (hr == S_OK)
            {
                const HRESULT hrDeliver = Deliver(pSample);
                pSample->Release();
                // Any result but S_OK, including the success code S_FALSE, means that downstream
                // wants no more samples.
                if (hrDeliver != S_OK)
                    return S_OK;
                m_bPassOneSample = false;
                // The pause depends on m_lProp: 500 gives 2 ms, 900 gives 10 ms and 1200 gives 5
                // ms.
                Sleep(m_lProp < 800 ? 2 : (m_lProp < 1000 ? 10 : 5));
            }
            else if (hr == E_PENDING)
            {
                // No frame was made on this pass. The sample goes back undelivered, and the frame
                // number has not advanced.
                pSample->Release();
                Sleep(1);
            }
            else
            {
                return EndStreamOnFill(pSample, hr);
            }
        }
        // The thread that sent the command is blocked until this reply.
        ReplyToCommand(com);
    } while (com != CMD_STOP);
    return S_FALSE;
}

// Sleeps until the frame is due or a command arrives, and reports the time elapsed since the
// stream start. FALSE means that a command is waiting; it is not consumed here, so the loop's
// CheckRequest finds it.
BOOL CScrCapPin::WaitForFrameTime(IReferenceClock* pClock, REFERENCE_TIME rtStreamStart, REFERENCE_TIME rtDue,
                                  REFERENCE_TIME* pElapsed)
{
    for (;;)
    {
        REFERENCE_TIME now = 0;
        pClock->GetTime(&now);
        *pElapsed = now - rtStreamStart;
        if (*pElapsed >= rtDue)
            return TRUE;
        // Converts units of 100 ns to milliseconds, rounded up: 15000 units wait 2 ms. Rounding
        // down would turn the last fraction into waits of 0 ms and a busy loop.
        const DWORD ms = static_cast<DWORD>((rtDue - *pElapsed + 9999) / 10000);
        if (WaitForSingleObject(GetRequestHandle(), ms) == WAIT_OBJECT_0)
            return FALSE;
    }
}

// Works in three stages: it computes the due time under the lock, waits without it, then takes it
// again to draw and stamp the frame. E_PENDING means try again later; the frame number advances
// only when a frame is made or dropped.
HRESULT CScrCapPin::FillBuffer(IMediaSample* pSample)
{
    CheckPointer(pSample, E_POINTER);
    ComPtr<IReferenceClock> clock;
    REFERENCE_TIME rtStreamStart, rtDue;
    {
        CAutoLock lock(&m_cSharedLock);
        if (m_bDisableFillBuffer)
            return E_PENDING;
        rtDue = m_lFrame * m_rtRepeatTime;
        m_pScrCapFilter->GetSyncSource(clock.Receive());
        if (!clock)
            return E_FAIL;
        REFERENCE_TIME now = 0;
        clock->GetTime(&now);
        // After a pause the start is moved so that the current frame is due at once. With now at
        // 50000000, frame 10 and 1000000 per frame, the start becomes 40000000. Otherwise the
        // whole pause would be counted as dropped frames.
        if (m_bPauseTimeCompensate.exchange(false))
            m_rtGraphStart = now - rtDue;
        // Zero stands for a stream without a start time, as set by OnThreadCreate, so the first
        // frame defines it.
        if (m_rtGraphStart == 0)
            m_rtGraphStart = now;
        rtStreamStart = m_rtGraphStart;
    }
    // The wait holds no lock: a setter called meanwhile returns at once, and the frame is made
    // with what it set.
    REFERENCE_TIME elapsed = 0;
    if (!WaitForFrameTime(clock.Get(), rtStreamStart, rtDue, &elapsed))
        return E_PENDING;

    CAutoLock lock(&m_cSharedLock);
    // Settings that began to change, or a time per frame that changed, during the wait: the
    // frame is made on a later pass.
    if (m_bDisableFillBuffer || elapsed < m_lFrame * m_rtRepeatTime)
        return E_PENDING;
    BYTE* pBuffer = NULL;
    HRESULT hr = pSample->GetPointer(&pBuffer);
    if (FAILED(hr))
        return hr;
    BOOL discontinuity = FALSE;
    // Skips the frames whose time has fully passed. At 1000000 per frame, frame 5 with 7500000
    // elapsed moves on to frame 7 and drops two. The loop also ends when a number cannot be
    // recorded.
    while (elapsed >= (m_lFrame + 1) * m_rtRepeatTime)
    {
        if (!m_droppedFrames.Append(static_cast<LONG>(m_lFrame - 1)))
            break;
        ++m_lFrame;
        discontinuity = TRUE;
    }
    DrawCaptureScreenRect(pBuffer, pSample->GetSize());

    // The times come from the frame number, not from the clock, so they stay evenly spaced even if
    // the wait ran late.
    REFERENCE_TIME start = m_lFrame * m_rtRepeatTime;
    REFERENCE_TIME stop = start + m_rtRepeatTime;
    pSample->SetTime(&start, &stop);
    LONGLONG mediaStart = m_lFrame, mediaStop = m_lFrame + 1;
    pSample->SetMediaTime(&mediaStart, &mediaStop);
    ++m_lFrame;
    pSample->SetDiscontinuity(discontinuity);
    pSample->SetSyncPoint(TRUE);
    pSample->SetPreroll(FALSE);
    return S_OK;
}

void CScrCapPin::FillWholeBitmap()
{
    if (m_pbiBitmap == NULL || m_surface.MemoryDC() == NULL)
        return;
    RECT rc = {0, 0, m_pbiBitmap->biWidth, m_pbiBitmap->biHeight};
    FillRect(m_surface.MemoryDC(), &rc, m_hBrush);
}

// Draws the source, or what its closed or minimized state calls for, into the memory bitmap and
// converts that for the sample. The early returns leave the sample's buffer untouched. FillBuffer
// already holds the lock, and the same thread may take it again.
void CScrCapPin::DrawCaptureScreenRect(BYTE* pBuffer, LONG cbBuffer)
{
    try
    {
        CAutoLock lock(&m_cSharedLock);
        if (m_pbiBitmap == NULL || m_surface.MemoryDC() == NULL)
            return;
        if (SourceWindowGone())
        {
            if (m_OnSourceClose == CLOSE_STOP_CAPTURING)
                return;
            // Passing FALSE skips the refresh, so the grab uses the last known position of the
            // window.
            if (m_OnSourceClose == CLOSE_CONTINUE_FROM_LAST_POS)
                DrawOnDC(FALSE);
            else
                FillWholeBitmap();
        }
        else if (SourceWindowMinimized())
        {
            if (m_OnSourceMinimize == MINIMIZE_CONTINUE_FROM_LAST_POS)
                DrawOnDC(FALSE);
            else if (m_OnSourceMinimize == MINIMIZE_FILL_COLOR)
                FillWholeBitmap();
            else
                return;
        }
        else
        {
            // Seeing the window normally shown again allows SendNotifications to report the next
            // closing or minimizing.
            m_bStopNotify = FALSE;
            RefreshVisibleRect();
            DrawOnDC(TRUE);
        }
        ConvertToBuffer(pBuffer, cbBuffer);
    }
    catch (...)
    {
        // The sample goes out with whatever the buffer held.
    }
}

void CScrCapPin::DrawOnDC(BOOL bRefresh)
{
    if (bRefresh && m_bTrackWindow && !IsIconic(WindowFromLong(m_lWndHandle)))
        RefreshVisibleRect();
    POINT origin = SourceOrigin();
    if (m_bEnableRgn)
    {
        origin.x += m_lLeft;
        origin.y += m_lTop;
    }
    const LONG width = m_pbiBitmap->biWidth;
    const LONG height = m_pbiBitmap->biHeight;
    RECT all = {0, 0, width, height};
    // The grab comes from the screen and may not cover the whole bitmap, so the fill colour goes
    // underneath. The strips are painted last, over both the picture and the cursor.
    FillRect(m_surface.MemoryDC(), &all, m_hBrush);
    BitBlt(m_surface.MemoryDC(), 0, 0, width, height, m_surface.ScreenDC(), origin.x, origin.y, SRCCOPY);
    DrawCursor(origin.x, origin.y);
    FillUncoveredStrips();
}

HCURSOR CScrCapPin::ActualCursor()
{
    if (m_pGetCurosrInfoFun != NULL)
    {
        CURSORINFO info;
        ZeroMemory(&info, sizeof info);
        // Windows requires the structure size before the call. If the function is absent or gives
        // no cursor, the standard arrow is used.
        info.cbSize = sizeof info;
        if (m_pGetCurosrInfoFun(&info) && info.hCursor != NULL)
            return info.hCursor;
    }
    m_hCursorIcon = LoadCursor(NULL, IDC_ARROW);
    return m_hCursorIcon;
}

// Takes the screen position of the bitmap's top left corner and draws the pointer relative to it.
void CScrCapPin::DrawCursor(LONG x, LONG y)
{
    if (!m_bShowCursor)
        return;
    HCURSOR hCursor;
    if (m_CursorIcon == CURSOR_ACTUAL)
        hCursor = ActualCursor();
    else if (m_CursorIcon == CURSOR_CUSTOM)
        hCursor = m_hCustomCursor != NULL ? m_hCustomCursor : ActualCursor();
    else
        hCursor = m_hCursorIcon;
    if (hCursor == NULL)
        return;
    POINT pt;
    if (!GetCursorPos(&pt))
        return;
    if (pt.x < x || pt.x > m_lLeft + m_lLeftWnd + m_rcVisibleWnd.right || pt.y < y ||
        pt.y > m_lTop + m_lTopWnd + m_rcVisibleWnd.bottom)
        return;
    ICONINFO ii;
    if (!GetIconInfo(hCursor, &ii))
        return;
    // GetIconInfo creates new bitmaps for the caller on each call. Without deleting them the
    // process would lose GDI objects with every frame; a monochrome cursor has no colour bitmap.
    if (ii.hbmMask != NULL)
        DeleteObject(ii.hbmMask);
    if (ii.hbmColor != NULL)
        DeleteObject(ii.hbmColor);
    // The hotspot, not the image corner, marks the pointer's position. A pointer at (500, 300)
    // with hotspot (5, 5) and origin (100, 50) is drawn at (395, 245).
    DrawIcon(m_surface.MemoryDC(), pt.x - static_cast<LONG>(ii.xHotspot) - x, pt.y - static_cast<LONG>(ii.yHotspot) - y,
             hCursor);
}

void CScrCapPin::ConvertToBuffer(BYTE* pBuffer, LONG cbBuffer)
{
    // The header may have been rebuilt for another size since the connection: never convert
    // more rows than the sample holds.
    const LONG stride = FrameSize(m_pbiBitmap->biWidth, 1);
    // Also keeps the division below from dividing by zero.
    if (stride <= 0 || pBuffer == NULL)
        return;
    LONG lines = m_pbiBitmap->biHeight;
    // With a stride of 1920 bytes and a buffer of 921600, a header of 600 rows is cut to 480.
    if (lines > cbBuffer / stride)
        lines = cbBuffer / stride;
    if (lines <= 0)
        return;
    // The system may rewrite the header; the frame's own header stays as it is.
    BYTE info[sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD)];
    // Only the header is copied; the space after it is for the colour table that GetDIBits writes
    // for formats of up to 8 bits.
    memcpy(info, m_pbiBitmap, sizeof(BITMAPINFOHEADER));
    GetDIBits(m_surface.MemoryDC(), m_surface.Bitmap(), 0, static_cast<UINT>(lines), pBuffer,
              reinterpret_cast<BITMAPINFO*>(info), DIB_RGB_COLORS);
}

// Takes its own reference under the lock, so the callback object stays alive even if another
// thread replaces it before the call. The lock taken here is released before the callback runs.
void CScrCapPin::CallNotify(NotifyCallbackConstants code)
{
    ITorvexUserCallback* pCallback;
    BYTE* pUserData;
    {
        CAutoLock lock(&m_cSharedLock);
        pCallback = (m_NotifyCallback & code) != 0 ? m_pCallbackObject : NULL;
        pUserData = m_pUserData;
        if (pCallback != NULL)
            pCallback->AddRef();
    }
    if (pCallback == NULL)
        return;
    pCallback->NotifyCallbackProc(code, pUserData);
    pCallback->Release();
}

// Reports a closed or minimized source once, not on every pass of the loop. The flag is set under
// the lock, and the callback is made after it is released.
void CScrCapPin::SendNotifications()
{
    NotifyCallbackConstants code;
    {
        CAutoLock lock(&m_cSharedLock);
        if (m_bStopNotify)
            return;
        if (SourceWindowGone())
            code = NOTIFY_CLOSE;
        else if (SourceWindowMinimized())
            code = NOTIFY_MINIMIZE;
        else
            return;
        m_bStopNotify = TRUE;
    }
    CallNotify(code);
}
