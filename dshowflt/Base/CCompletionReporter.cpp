/*
 * Decides under one lock whether an end of streams is sent as EC_COMPLETE at once or held in
 * m_pending until Running.
 */
#include "CCompletionReporter.h"

#include "CAutoLock.h"
#include "CBaseFilter.h"

CCompletionReporter::CCompletionReporter(CBaseFilter* pFilter) : m_pFilter(pFilter), m_running(false), m_pending(false)
{
}

void CCompletionReporter::Running()
{
    bool send = false;
    {
        CAutoLock lock(&m_lock);
        m_running = true;
        send = m_pending;
        // Cleared in the same locked step as the read, so a second Running sends nothing.
        m_pending = false;
    }
    // Sent outside the lock: the graph's event sink may take locks of its own.
    if (send)
    {
        m_pFilter->NotifyEvent(EC_COMPLETE, S_OK, 0);
    }
}

void CCompletionReporter::Paused()
{
    CAutoLock lock(&m_lock);
    // m_pending stays, so a completion held before a pause still goes out at the next run.
    m_running = false;
}

void CCompletionReporter::Stopped()
{
    CAutoLock lock(&m_lock);
    m_running = false;
    m_pending = false;
}

void CCompletionReporter::StreamsEnded()
{
    bool send = false;
    {
        CAutoLock lock(&m_lock);
        send = m_running;
        m_pending = !m_running;
    }
    if (send)
    {
        m_pFilter->NotifyEvent(EC_COMPLETE, S_OK, 0);
    }
}
