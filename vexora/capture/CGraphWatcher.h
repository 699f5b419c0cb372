// A thread that watches a running graph for its end and its errors and ticks while it runs,
// so the control can finish a capture that ended on its own and report progress without a
// window of its own. It holds its own reference to the graph's event interface. The listener
// is called on the watcher's thread; it must not wait for the watcher (it may finish the
// capture there, but never calls Stop on the watcher from inside).
#pragma once

#include <streams.h>

#include "ComPtr.h"

class IGraphListener
{
public:
    // A graph event that ends the run (completion, an error or a user abort); the result is
    // S_OK for completion and the error's HRESULT otherwise. Called at most once per run.
    virtual void OnGraphEnded(HRESULT hr, HANDLE quit) = 0;
    virtual void OnProgressTick() = 0;

protected:
    ~IGraphListener() = default;
};

class CGraphWatcher
{
public:
    CGraphWatcher();
    ~CGraphWatcher();
    CGraphWatcher(const CGraphWatcher&) = delete;
    CGraphWatcher& operator=(const CGraphWatcher&) = delete;

    HRESULT Start(IMediaEventEx* pEvents, IGraphListener* pListener, DWORD tickMs);
    // Tells the thread to end and waits for it; never from the watcher's own thread.
    void Stop();
    bool IsWatcherThread() const { return m_thread != NULL && GetCurrentThreadId() == m_threadId; }

private:
    static DWORD WINAPI ThreadProc(LPVOID pParam);
    void Watch();

    HANDLE m_thread;
    DWORD m_threadId;
    HANDLE m_quit;
    ComPtr<IMediaEventEx> m_events;
    IGraphListener* m_pListener;
    DWORD m_tickMs;
};
