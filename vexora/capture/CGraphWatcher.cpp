/*
 * Runs one thread per watched run. It sleeps on the quit event and the graph's own event, ticks
 * the listener when neither comes in time, and leaves by itself after reporting the end of the
 * run; Stop is still needed then to close the handle and drop the event interface.
 */
#include "CGraphWatcher.h"

CGraphWatcher::CGraphWatcher()
    : m_thread(NULL), m_threadId(0), m_quit(CreateEventW(NULL, TRUE, FALSE, NULL)), m_pListener(NULL), m_tickMs(0)
{
}

CGraphWatcher::~CGraphWatcher()
{
    Stop();
    if (m_quit != NULL)
    {
        CloseHandle(m_quit);
    }
}

HRESULT CGraphWatcher::Start(IMediaEventEx* pEvents, IGraphListener* pListener, DWORD tickMs)
{
    Stop();
    if (m_quit == NULL)
    {
        return E_OUTOFMEMORY;
    }
    // The event is manual-reset and stays set from the last Stop; without this the new thread
    // would end at once.
    ResetEvent(m_quit);
    m_events = ComPtr<IMediaEventEx>(pEvents);
    m_pListener = pListener;
    m_tickMs = tickMs;
    m_thread = CreateThread(NULL, 0, ThreadProc, this, 0, &m_threadId);
    if (m_thread == NULL)
    {
        m_events.Reset();
        return HRESULT_FROM_WIN32(GetLastError());
    }
    return S_OK;
}

void CGraphWatcher::Stop()
{
    if (m_thread == NULL)
    {
        return;
    }
    SetEvent(m_quit);
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
    m_thread = NULL;
    m_threadId = 0;
    // Released after the wait, as Watch uses the interface without a lock.
    m_events.Reset();
}

DWORD WINAPI CGraphWatcher::ThreadProc(LPVOID pParam)
{
    // The listener may build a new graph on this thread.
    const HRESULT hrCom = CoInitializeEx(NULL, COINIT_MULTITHREADED);
    try
    {
        static_cast<CGraphWatcher*>(pParam)->Watch();
    }
    catch (...)
    {
    }
    if (SUCCEEDED(hrCom))
    {
        CoUninitialize();
    }
    return 0;
}

void CGraphWatcher::Watch()
{
    HANDLE graphEvent = NULL;
    if (FAILED(m_events->GetEventHandle(reinterpret_cast<OAEVENT*>(&graphEvent))))
    {
        return;
    }
    const HANDLE waits[2] = {m_quit, graphEvent};
    for (;;)
    {
        // When both are signalled the lower index is reported, so quitting wins over graph events.
        const DWORD wait = WaitForMultipleObjects(2, waits, FALSE, m_tickMs);
        if (wait == WAIT_OBJECT_0)
        {
            return;
        }
        if (wait == WAIT_TIMEOUT)
        {
            m_pListener->OnProgressTick();
            continue;
        }
        long code = 0;
        LONG_PTR param1 = 0;
        LONG_PTR param2 = 0;
        // One signal may stand for several queued events, so the queue is drained without waiting.
        while (m_events->GetEvent(&code, &param1, &param2, 0) == S_OK)
        {
            m_events->FreeEventParams(code, param1, param2);
            HRESULT result = S_FALSE;
            if (code == EC_COMPLETE)
            {
                result = S_OK;
            }
            else if (code == EC_ERRORABORT || code == EC_ERRORABORTEX || code == EC_STREAM_ERROR_STOPPED)
            {
                // An error event carrying a success code is reported as E_FAIL, so that the
                // listener does not take it for completion.
                result = FAILED(static_cast<HRESULT>(param1)) ? static_cast<HRESULT>(param1) : E_FAIL;
            }
            else if (code == EC_USERABORT)
            {
                result = E_ABORT;
            }
            if (result != S_FALSE)
            {
                m_pListener->OnGraphEnded(result, m_quit);
                return;
            }
        }
    }
}
