// A thread that watches a running graph for its end and its errors and ticks while it runs,
// so a control can finish a run that ended on its own and report progress without a window of
// its own. It holds its own reference to the graph's event interface. The listener is called on
// the watcher's thread; it must not wait for the watcher (it may end the run there, but never
// calls Stop on the watcher from inside) and gives up taking its own lock when `quit` is
// signalled.
#pragma once

#include <streams.h>

#include "ComPtr.h"

class IGraphListener
{
public:
    // A graph event that ends the run: S_OK for completion, the error's HRESULT, or E_ABORT when
    // the user closed the renderer's window. Answers whether to keep watching: a medium played
    // again after its end is followed further, a finished capture is not.
    virtual bool OnGraphEnded(HRESULT hr, HANDLE quit) = 0;
    // Each tick without an event.
    virtual void OnProgressTick(HANDLE quit) = 0;
    // Every event read, before it is freed (its parameters are valid only here).
    virtual void OnGraphEvent(long, LONG_PTR, LONG_PTR) {}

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
    // Reads the queued events; false when none was there. Clears `keepWatching` when the
    // listener is done or the watcher is told to quit.
    bool ReadEvents(bool& keepWatching);

    HANDLE m_thread;
    DWORD m_threadId;
    HANDLE m_quit;
    ComPtr<IMediaEventEx> m_events;
    IGraphListener* m_pListener;
    DWORD m_tickMs;
};
