// A thread that follows a playing graph: it ticks at a steady pace while the graph runs and
// reports the graph's completion and errors. It holds its own reference to the graph's event
// interface and keeps watching until it is stopped, so a medium played again after its end
// (repeat) keeps being followed. The listener is called on the watcher's thread; it must not
// wait for the watcher, and gives up taking its own lock when `quit` is signalled.
#pragma once

#include <streams.h>

#include "ComPtr.h"

class IPlayListener
{
public:
    virtual void OnPlayTick(HANDLE quit) = 0;
    // EC_COMPLETE: S_OK; an aborting error: its HRESULT.
    virtual void OnPlayEvent(HRESULT result, HANDLE quit) = 0;

protected:
    ~IPlayListener() = default;
};

class CPlayWatcher
{
public:
    CPlayWatcher();
    ~CPlayWatcher();
    CPlayWatcher(const CPlayWatcher&) = delete;
    CPlayWatcher& operator=(const CPlayWatcher&) = delete;

    HRESULT Start(IMediaEventEx* pEvents, IPlayListener* pListener, DWORD tickMs);
    // Tells the thread to end and waits for it; never from the watcher's own thread.
    void Stop();
    bool IsWatcherThread() const { return m_thread != NULL && GetCurrentThreadId() == m_threadId; }

private:
    static DWORD WINAPI ThreadProc(LPVOID pParam);
    void Watch();
    // Reads the queued events; false when none was there.
    bool ReadEvents();

    HANDLE m_thread;
    DWORD m_threadId;
    HANDLE m_quit;
    ComPtr<IMediaEventEx> m_events;
    IPlayListener* m_pListener;
    DWORD m_tickMs;
};
