// The capture pin's interactive selection: the region tool and the window finder run a
// message loop on the caller's thread, holding the pin's lock, until the tool closes.
#include "CScrCapPin.h"

#include "RegionOrder.h"
#include "WindowGeometry.h"

namespace {

void DispatchWaitingMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
    {
        if (msg.message == WM_QUIT)
            continue; // the tools post it when they end; it is not the caller's
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

} // namespace

// Returns only once the tool window is gone. The tool must belong to the calling thread, since
// only that thread's messages are dispatched here.
void CScrCapPin::RunToolLoop(HWND hTool)
{
    while (IsWindow(hTool))
    {
        SetForegroundWindow(hTool);
        SetCapture(hTool);
        SetFocus(hTool);
        SetActiveWindow(hTool);
        DispatchWaitingMessages();
        // Dispatching may just have destroyed the tool, so it is tested again before the wait. The
        // wait ends on input or after 10 ms, and the loop then takes focus and capture back.
        if (IsWindow(hTool))
            MsgWaitForMultipleObjects(0, NULL, FALSE, 10, QS_ALLINPUT);
    }
    // Clears what the closing tool left in the queue; a WM_QUIT left there would end the caller's
    // own message loop.
    DispatchWaitingMessages();
}

HRESULT CScrCapPin::RunRegionTool(ITorvexUserCallback* pCallbackObject, BYTE* pUserData)
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_cSharedLock);
        // The lock does not stop a second call on the same thread, which a dispatched message can
        // cause; this flag does.
        if (m_bEnableSelectionTool)
            return S_FALSE;
        if (!m_bEnableRgn)
            return S_OK;
        const _tagREGIONINFO info = {m_bShowPanWindow, m_bShowCrossLines, m_bShowXYPosInfo, m_bShowWHInfo};
        DispatchWaitingMessages();
        m_bEnableSelectionTool = TRUE;
        HWND hTool = m_rgnWnd.Create(&info, pCallbackObject, pUserData);
        if (hTool != NULL)
        {
            // Gives the tool a first mouse message without waiting for the user to move the mouse.
            PostMessageA(hTool, WM_MOUSEMOVE, 0, 0);
            ShowWindow(hTool, SW_SHOW);
            RunToolLoop(hTool);
        }
        m_bEnableSelectionTool = FALSE;
        return S_OK;
    });
}

STDMETHODIMP CScrCapPin::SelectRegionTool()
{
    CAutoLock lock(&m_cSharedLock);
    return RunRegionTool(m_pCallbackObject, m_pUserData);
}

STDMETHODIMP CScrCapPin::SelectWindowTool()
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_cSharedLock);
        if (m_bEnableSelectionTool)
            return S_FALSE;
        DispatchWaitingMessages();
        SetFocus(NULL);
        m_bEnableSelectionTool = TRUE;
        HWND hTool = m_fndTool.Create(m_pCallbackObject, m_pUserData, m_WndCapOption == CAPTUREOPTION_VISIBLE_WINDOW);
        if (hTool != NULL)
        {
            PostMessageA(hTool, WM_MOUSEMOVE, 0, 0);
            RunToolLoop(hTool);
        }
        m_bEnableSelectionTool = FALSE;
        WindowSelectStatusConstants status = WINDOW_SELECT_STATUS_CANCELED;
        const HWND hChosen = m_fndTool.GetWindow(&status);
        if (status == WINDOW_SELECT_STATUS_SELECTED && hChosen != NULL)
        {
            // This call measures the window with GetWindowRect; the lines below replace that size
            // with the one that fits the capture option.
            put_SourceWindowHandle(LongFromWindow(hChosen));
            m_CaptSource = CAPTURE_SELECTEDWINDOW;
            RECT rc = {0, 0, 0, 0};
            if (m_WndCapOption == CAPTUREOPTION_ALL_WINDOW)
                ::GetAllWindow(hChosen, CAPTURE_SELECTEDWINDOW, &rc);
            else
                ::GetVisibleWindow(hChosen, CAPTURE_SELECTEDWINDOW, &rc);
            m_lSourceWidth = rc.right - rc.left;
            m_lSourceHeight = rc.bottom - rc.top;
            ResetRegion(m_lSourceWidth, m_lSourceHeight);
        }
        return S_OK;
    });
}

// Takes no lock: the selecting thread holds m_cSharedLock until the tool closes, so a cancel from
// another thread would wait for the very thing it has to end.
STDMETHODIMP CScrCapPin::CancelSourceSelection()
{
    m_rgnWnd.Cancel();
    m_fndTool.Close();
    return S_OK;
}
