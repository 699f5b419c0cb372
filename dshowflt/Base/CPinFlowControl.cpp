/*
 * Lets one side block a pin while others are using it. StartUsing and StopUsing count the users;
 * Block takes effect at once when there are none, and otherwise stays PENDING until the last one
 * leaves. m_lock guards the state, and waits happen outside it so that StopUsing can get in. The
 * events m_blocked and m_unblocked mirror the state for waiting threads.
 */
#include "CPinFlowControl.h"

#include "CAutoLock.h"

CPinFlowControl::CPinFlowControl(HRESULT* phr)
    : m_state(NOT_BLOCKED), m_users(0), m_hStopEvent(NULL), m_unblocked(TRUE, phr), m_blocked(TRUE, phr),
      m_hNotifyBlocked(NULL)
{
    // Matches the initial NOT_BLOCKED state.
    m_unblocked.Set();
}

HRESULT CPinFlowControl::Block(DWORD dwBlockFlags, HANDLE hEvent)
{
    if (dwBlockFlags & ~AM_PIN_FLOW_CONTROL_BLOCK)
    {
        return E_INVALIDARG;
    }
    if (!(dwBlockFlags & AM_PIN_FLOW_CONTROL_BLOCK))
    {
        // An event makes sense only for a block, as unblocking completes at once.
        if (hEvent != NULL)
        {
            return E_INVALIDARG;
        }
        CAutoLock lock(&m_lock);
        if (m_state == NOT_BLOCKED)
        {
            return S_FALSE;
        }
        if (m_state == PENDING && m_hNotifyBlocked != NULL)
        {
            // The caller stops waiting for a block that will not come.
            SetEvent(m_hNotifyBlocked);
        }
        m_hNotifyBlocked = NULL;
        m_state = NOT_BLOCKED;
        m_blocked.Reset();
        m_unblocked.Set();
        return S_OK;
    }

    HANDLE hStopEvent = NULL;
    {
        CAutoLock lock(&m_lock);
        if (m_state != NOT_BLOCKED)
        {
            return VFW_E_PIN_ALREADY_BLOCKED;
        }
        // Done even when users remain: newcomers wait from now on, so the count can only fall.
        m_unblocked.Reset();
        if (m_users == 0)
        {
            m_state = BLOCKED;
            m_blocked.Set();
            if (hEvent != NULL)
            {
                SetEvent(hEvent);
            }
            return S_OK;
        }
        // With two users the first StopUsing takes the count to 1 and changes nothing; the second
        // takes it to 0, sets BLOCKED and signals.
        m_state = PENDING;
        m_blocked.Reset();
        m_hNotifyBlocked = hEvent;
        if (hEvent != NULL)
        {
            // S_FALSE tells the caller that the block is still pending and hEvent will announce
            // it.
            return S_FALSE;
        }
        hStopEvent = m_hStopEvent;
    }

    // A waiting block: wait for the last user to leave, or for the filter to stop.
    HANDLE handles[2] = {m_blocked, hStopEvent};
    // Without a stop event only the first handle is valid, so only that one is waited on.
    const DWORD count = hStopEvent != NULL ? 2 : 1;
    if (WaitForMultipleObjects(count, handles, FALSE, INFINITE) == WAIT_OBJECT_0)
    {
        return S_OK;
    }
    // The filter is stopping: the block is withdrawn and waiting users are let through.
    CAutoLock lock(&m_lock);
    m_state = NOT_BLOCKED;
    m_unblocked.Set();
    return VFW_E_STATE_CHANGED;
}

HRESULT CPinFlowControl::StartUsing()
{
    // The pin may be blocked again between the wake-up and taking the lock, so the state is tested
    // afresh each time round.
    for (;;)
    {
        HANDLE hStopEvent = NULL;
        {
            CAutoLock lock(&m_lock);
            if (m_state == NOT_BLOCKED)
            {
                m_users++;
                return S_OK;
            }
            hStopEvent = m_hStopEvent;
        }
        HANDLE handles[2] = {m_unblocked, hStopEvent};
        const DWORD count = hStopEvent != NULL ? 2 : 1;
        if (WaitForMultipleObjects(count, handles, FALSE, INFINITE) != WAIT_OBJECT_0)
        {
            return VFW_E_STATE_CHANGED;
        }
    }
}

void CPinFlowControl::StopUsing()
{
    CAutoLock lock(&m_lock);
    if (m_users > 0)
    {
        m_users--;
    }
    if (m_users == 0 && m_state == PENDING)
    {
        m_state = BLOCKED;
        m_blocked.Set();
        if (m_hNotifyBlocked != NULL)
        {
            SetEvent(m_hNotifyBlocked);
            m_hNotifyBlocked = NULL;
        }
    }
}

void CPinFlowControl::SetStopEvent(HANDLE hStopEvent)
{
    CAutoLock lock(&m_lock);
    m_hStopEvent = hStopEvent;
}

HANDLE CPinFlowControl::StopEvent()
{
    CAutoLock lock(&m_lock);
    return m_hStopEvent;
}

void CPinFlowControl::Unblock()
{
    // Leaves m_users alone, because threads already using the pin will still call StopUsing.
    CAutoLock lock(&m_lock);
    m_state = NOT_BLOCKED;
    m_blocked.Reset();
    m_unblocked.Set();
}
