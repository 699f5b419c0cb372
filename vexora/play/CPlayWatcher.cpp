/*
 * Follows a graph's events on a thread of its own and passes ticks, completion and errors to the
 * listener. Start ends any earlier watch, clears the quit event, stores what the thread will use
 * and creates the thread last; the thread then waits on the quit event and the graph's event
 * together. Stop signals quit and joins the thread before it releases the event interface, so the
 * thread can use these fields without a lock.
 */
#include "CPlayWatcher.h"

// The quit event is manual-reset: once set it stays set, so the loop, the event reader and the
// listener all see the same signal.
CPlayWatcher::CPlayWatcher()
    : m_thread(NULL), m_threadId(0), m_quit(CreateEventW(NULL, TRUE, FALSE, NULL)), m_pListener(NULL), m_tickMs(0)
{
}

CPlayWatcher::~CPlayWatcher()
{
    Stop();
    if (m_quit != NULL)
    {
        CloseHandle(m_quit);
    }
}

HRESULT CPlayWatcher::Start(IMediaEventEx* pEvents, IPlayListener* pListener, DWORD tickMs)
{
    Stop();
    if (m_quit == NULL)
    {
        return E_OUTOFMEMORY;
    }
    // Stop leaves the event signalled; without this reset a second watch would end at its first
    // wait.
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

void CPlayWatcher::Stop()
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
    m_events.Reset();
}

DWORD WINAPI CPlayWatcher::ThreadProc(LPVOID pParam)
{
    // The listener stops, seeks and runs the graph on this thread.
    const HRESULT hrCom = CoInitializeEx(NULL, COINIT_MULTITHREADED);
    try
    {
        static_cast<CPlayWatcher*>(pParam)->Watch();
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

void CPlayWatcher::Watch()
{
    HANDLE graphEvent = NULL;
    if (FAILED(m_events->GetEventHandle(reinterpret_cast<OAEVENT*>(&graphEvent))))
    {
        return;
    }
    const HANDLE waits[2] = {m_quit, graphEvent};
    for (;;)
    {
        // When both handles are signalled the lower index is reported, so quit goes before waiting
        // events.
        const DWORD wait = WaitForMultipleObjects(2, waits, FALSE, m_tickMs);
        if (wait == WAIT_OBJECT_0)
        {
            return;
        }
        if (wait == WAIT_TIMEOUT)
        {
            m_pListener->OnPlayTick(m_quit);
            continue;
        }
        // The graph's event may stay signalled with nothing to read: wait a tick then, rather
        // than spin on it.
        if (!ReadEvents() && WaitForSingleObject(m_quit, m_tickMs) == WAIT_OBJECT_0)
        {
            return;
        }
    }
}

bool CPlayWatcher::ReadEvents()
{
    bool any = false;
    long code = 0;
    LONG_PTR param1 = 0;
    LONG_PTR param2 = 0;
    while (m_events->GetEvent(&code, &param1, &param2, 0) == S_OK)
    {
        any = true;
        m_events->FreeEventParams(code, param1, param2);
        if (code == EC_COMPLETE)
        {
            m_pListener->OnPlayEvent(S_OK, m_quit);
        }
        else if (code == EC_ERRORABORT || code == EC_ERRORABORTEX || code == EC_STREAM_ERROR_STOPPED)
        {
            // A parameter that is no failure code becomes E_FAIL, since S_OK would tell the
            // listener that playback completed.
            m_pListener->OnPlayEvent(FAILED(static_cast<HRESULT>(param1)) ? static_cast<HRESULT>(param1) : E_FAIL,
                                     m_quit);
        }
        if (WaitForSingleObject(m_quit, 0) == WAIT_OBJECT_0)
        {
            // Answering true skips the caller's extra wait; its next wait sees quit at once.
            return true;
        }
    }
    return any;
}
