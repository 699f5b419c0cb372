/*
 * Runs one worker thread and hands it one request at a time: CallWorker stores the parameter,
 * signals m_EventSend and blocks until Reply stores a result and signals m_EventComplete.
 * CallWorker holds m_AccessLock for the whole exchange, so a second caller waits its turn. Close
 * only waits, so the thread body has to end by itself first.
 */
#include "CAMThread.h"

#include "CAutoLock.h"

// m_EventSend is manual-reset, so a request seen by CheckRequest stays pending for GetRequest
// until Reply resets it.
CAMThread::CAMThread(HRESULT* phr)
    : m_EventSend(TRUE, phr), m_EventComplete(FALSE, phr), m_dwParam(0), m_dwReturnVal(0), m_hThread(NULL)
{
}

CAMThread::~CAMThread()
{
    Close();
}

DWORD WINAPI CAMThread::InitialThreadProc(LPVOID pv)
{
    CAMThread* pThread = static_cast<CAMThread*>(pv);
    try
    {
        return pThread->ThreadProc();
    }
    catch (...)
    {
        return static_cast<DWORD>(E_FAIL);
    }
}

BOOL CAMThread::Create()
{
    CAutoLock lock(&m_AccessLock);
    // A thread that ended by itself still counts as existing until Close clears the handle.
    if (ThreadExists())
    {
        return FALSE;
    }
    DWORD threadId = 0;
    m_hThread = CreateThread(NULL, 0, InitialThreadProc, this, 0, &threadId);
    return m_hThread != NULL;
}

DWORD CAMThread::CallWorker(DWORD dwParam)
{
    CAutoLock lock(&m_AccessLock);
    if (!ThreadExists())
    {
        return static_cast<DWORD>(E_FAIL);
    }
    m_dwParam = dwParam;
    m_EventSend.Set();
    // A worker that ended without replying must not leave the caller waiting forever.
    const HANDLE handles[2] = {m_EventComplete, m_hThread};
    // When both are signalled the lower index is reported, so a reply given just before the thread
    // ended still counts.
    if (WaitForMultipleObjects(2, handles, FALSE, INFINITE) != WAIT_OBJECT_0)
    {
        m_EventSend.Reset();
        return static_cast<DWORD>(E_FAIL);
    }
    return m_dwReturnVal;
}

void CAMThread::Close()
{
    CAutoLock lock(&m_AccessLock);
    if (m_hThread != NULL)
    {
        WaitForSingleObject(m_hThread, INFINITE);
        CloseHandle(m_hThread);
        m_hThread = NULL;
    }
}

void CAMThread::Reply(DWORD dw)
{
    m_dwReturnVal = dw;
    // The request is consumed before the caller may post the next one.
    m_EventSend.Reset();
    m_EventComplete.Set();
}

DWORD CAMThread::GetRequest()
{
    m_EventSend.Wait();
    return m_dwParam;
}

BOOL CAMThread::CheckRequest(DWORD* pParam)
{
    if (!m_EventSend.Check())
    {
        return FALSE;
    }
    if (pParam != NULL)
    {
        *pParam = m_dwParam;
    }
    return TRUE;
}
