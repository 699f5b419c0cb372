// A worker thread driven by numbered requests: the caller posts a request with CallWorker
// and waits for the worker's Reply. The worker picks requests up with GetRequest (waiting)
// or CheckRequest (polling).
#pragma once

#include "CAMEvent.h"
#include "CCritSec.h"

class CAMThread
{
public:
    explicit CAMThread(HRESULT* phr = NULL);
    virtual ~CAMThread();
    CAMThread(const CAMThread&) = delete;
    CAMThread& operator=(const CAMThread&) = delete;

    // Serialises callers of CallWorker and the thread's creation and end.
    CCritSec m_AccessLock;
    // Held by the worker while it works on a request, for derived classes that want it.
    CCritSec m_WorkerLock;

    // Starts the thread; FALSE if it already runs or cannot be started.
    BOOL Create();
    // Posts a request and waits for the worker's reply. Gives E_FAIL-as-DWORD when no
    // thread runs or it ended without replying.
    DWORD CallWorker(DWORD dwParam);
    // Waits for the thread to end and releases it.
    void Close();
    BOOL ThreadExists() const { return m_hThread != NULL; }

    // Worker side.
    void Reply(DWORD dw);
    DWORD GetRequest();
    BOOL CheckRequest(DWORD* pParam);
    DWORD GetRequestParam() const { return m_dwParam; }
    HANDLE GetRequestHandle() const { return m_EventSend; }

protected:
    // The thread body. Exceptions that escape it are caught by the thread entry and end
    // the thread.
    virtual DWORD ThreadProc() = 0;

private:
    static DWORD WINAPI InitialThreadProc(LPVOID pv);

    CAMEvent m_EventSend;
    CAMEvent m_EventComplete;
    DWORD m_dwParam;
    DWORD m_dwReturnVal;
    HANDLE m_hThread;
};
