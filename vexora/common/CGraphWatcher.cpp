/*
 * Runs one thread that waits on a quit event and the graph's own event, and passes what it reads
 * to the listener. Start stores the graph, listener and tick before the thread exists, and Stop
 * signals quit and joins before it lets go of the graph, so the thread uses these fields without a
 * lock. The listener gets the quit handle too, so its own waits can end when Stop is called.
 */
#include "CGraphWatcher.h"

// The quit event is manual-reset: once set it stays signalled, so the thread's several waits and
// the listener's all see it.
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
    // An earlier thread has to be gone before the fields it reads are replaced.
    Stop();
    if (m_quit == NULL)
    {
        return E_OUTOFMEMORY;
    }
    // Stop leaves the event signalled, and a new thread would return from its first wait.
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
    m_events.Reset();
}

DWORD WINAPI CGraphWatcher::ThreadProc(LPVOID pParam)
{
    // The listener may stop, seek and run the graph, or build a new one, on this thread.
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
    // Quit comes first because the wait reports the lowest signalled index, so it wins over
    // pending graph events.
    const HANDLE waits[2] = {m_quit, graphEvent};
    for (;;)
    {
        const DWORD wait = WaitForMultipleObjects(2, waits, FALSE, m_tickMs);
        if (wait == WAIT_OBJECT_0)
        {
            return;
        }
        if (wait == WAIT_TIMEOUT)
        {
            m_pListener->OnProgressTick(m_quit);
            continue;
        }
        bool keepWatching = true;
        const bool any = ReadEvents(keepWatching);
        if (!keepWatching)
        {
            return;
        }
        // The graph's event may stay signalled with nothing to read: wait a tick then, rather
        // than spin on it.
        if (!any && WaitForSingleObject(m_quit, m_tickMs) == WAIT_OBJECT_0)
        {
            return;
        }
    }
}

namespace {

// S_FALSE for an event that does not end a run.
HRESULT RunResultOf(long code, LONG_PTR param1)
{
    switch (code)
    {
    case EC_COMPLETE:
        return S_OK;
    case EC_ERRORABORT:
    case EC_ERRORABORTEX:
    case EC_STREAM_ERROR_STOPPED:
        // These events carry their HRESULT in the first parameter. If that is a success code, such
        // as 0, E_FAIL is used so that an abort never passes for completion.
        return FAILED(static_cast<HRESULT>(param1)) ? static_cast<HRESULT>(param1) : E_FAIL;
    case EC_USERABORT:
        return E_ABORT;
    default:
        return S_FALSE;
    }
}

} // namespace

bool CGraphWatcher::ReadEvents(bool& keepWatching)
{
    bool any = false;
    long code = 0;
    LONG_PTR param1 = 0;
    LONG_PTR param2 = 0;
    // A timeout of 0 makes GetEvent fail at once on an empty queue, which ends the loop.
    while (m_events->GetEvent(&code, &param1, &param2, 0) == S_OK)
    {
        any = true;
        m_pListener->OnGraphEvent(code, param1, param2);
        m_events->FreeEventParams(code, param1, param2);
        const HRESULT result = RunResultOf(code, param1);
        // Quit is tested after each event, so a long queue does not hold up Stop.
        if ((result != S_FALSE && !m_pListener->OnGraphEnded(result, m_quit)) ||
            WaitForSingleObject(m_quit, 0) == WAIT_OBJECT_0)
        {
            keepWatching = false;
            return true;
        }
    }
    return any;
}
