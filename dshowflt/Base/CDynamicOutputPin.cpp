#include "CDynamicOutputPin.h"

#include "CAutoLock.h"
#include "GuardedCall.h"

CDynamicOutputPin::CDynamicOutputPin(LPCTSTR pObjectName, CBaseFilter* pFilter, CCritSec* pLock, HRESULT* phr,
                                     LPCWSTR pName)
    : CBaseOutputPin(pObjectName, pFilter, pLock, phr, pName), m_pGraphConfig(NULL), m_hStopEvent(NULL),
      m_BlockState(NOT_BLOCKED), m_dwNumOutstandingOutputPinUsers(0), m_UnblockOutputPinEvent(TRUE, phr),
      m_BlockedEvent(TRUE, phr), m_hNotifyCallerPinBlockedEvent(NULL)
{
    m_UnblockOutputPinEvent.Set();
}

CDynamicOutputPin::~CDynamicOutputPin() = default;

STDMETHODIMP CDynamicOutputPin::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IPinFlowControl)
    {
        return GetInterface(static_cast<IPinFlowControl*>(this), ppv);
    }
    return CBaseOutputPin::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CDynamicOutputPin::Block(DWORD dwBlockFlags, HANDLE hEvent)
{
    if (dwBlockFlags & ~AM_PIN_FLOW_CONTROL_BLOCK)
    {
        return E_INVALIDARG;
    }
    if (!(dwBlockFlags & AM_PIN_FLOW_CONTROL_BLOCK))
    {
        if (hEvent != NULL)
        {
            return E_INVALIDARG;
        }
        CAutoLock lock(&m_BlockStateLock);
        if (m_BlockState == NOT_BLOCKED)
        {
            return S_FALSE;
        }
        if (m_BlockState == PENDING && m_hNotifyCallerPinBlockedEvent != NULL)
        {
            // The caller stops waiting for a block that will not come.
            SetEvent(m_hNotifyCallerPinBlockedEvent);
        }
        m_hNotifyCallerPinBlockedEvent = NULL;
        m_BlockState = NOT_BLOCKED;
        m_BlockedEvent.Reset();
        m_UnblockOutputPinEvent.Set();
        return S_OK;
    }

    {
        CAutoLock lock(&m_BlockStateLock);
        if (m_BlockState != NOT_BLOCKED)
        {
            return VFW_E_PIN_ALREADY_BLOCKED;
        }
        m_UnblockOutputPinEvent.Reset();
        if (m_dwNumOutstandingOutputPinUsers == 0)
        {
            m_BlockState = BLOCKED;
            m_BlockedEvent.Set();
            if (hEvent != NULL)
            {
                SetEvent(hEvent);
            }
            return S_OK;
        }
        m_BlockState = PENDING;
        m_BlockedEvent.Reset();
        m_hNotifyCallerPinBlockedEvent = hEvent;
        if (hEvent != NULL)
        {
            return S_FALSE;
        }
    }

    // Synchronous block: wait for the last user to leave, or for the filter to stop.
    HANDLE handles[2] = {m_BlockedEvent, m_hStopEvent};
    const DWORD count = m_hStopEvent != NULL ? 2 : 1;
    const DWORD wait = WaitForMultipleObjects(count, handles, FALSE, INFINITE);
    if (wait == WAIT_OBJECT_0)
    {
        return S_OK;
    }
    CAutoLock lock(&m_BlockStateLock);
    m_BlockState = NOT_BLOCKED;
    m_UnblockOutputPinEvent.Set();
    return VFW_E_STATE_CHANGED;
}

HRESULT CDynamicOutputPin::StartUsingOutputPin()
{
    for (;;)
    {
        {
            CAutoLock lock(&m_BlockStateLock);
            if (m_BlockState == NOT_BLOCKED)
            {
                m_dwNumOutstandingOutputPinUsers++;
                return S_OK;
            }
        }
        HANDLE handles[2] = {m_UnblockOutputPinEvent, m_hStopEvent};
        const DWORD count = m_hStopEvent != NULL ? 2 : 1;
        const DWORD wait = WaitForMultipleObjects(count, handles, FALSE, INFINITE);
        if (wait != WAIT_OBJECT_0)
        {
            return VFW_E_STATE_CHANGED;
        }
    }
}

void CDynamicOutputPin::StopUsingOutputPin()
{
    CAutoLock lock(&m_BlockStateLock);
    if (m_dwNumOutstandingOutputPinUsers > 0)
    {
        m_dwNumOutstandingOutputPinUsers--;
    }
    if (m_dwNumOutstandingOutputPinUsers == 0 && m_BlockState == PENDING)
    {
        m_BlockState = BLOCKED;
        m_BlockedEvent.Set();
        if (m_hNotifyCallerPinBlockedEvent != NULL)
        {
            SetEvent(m_hNotifyCallerPinBlockedEvent);
            m_hNotifyCallerPinBlockedEvent = NULL;
        }
    }
}

void CDynamicOutputPin::SetConfigInfo(IGraphConfig* pGraphConfig, HANDLE hStopEvent)
{
    CAutoLock lock(m_pLock);
    m_pGraphConfig = pGraphConfig;
    m_hStopEvent = hStopEvent;
}

HRESULT CDynamicOutputPin::DynamicReconnect(const CMediaType* pmt)
{
    return GuardedCall([&]() -> HRESULT {
        if (m_pGraphConfig == NULL)
        {
            return E_FAIL;
        }
        return m_pGraphConfig->Reconnect(static_cast<IPin*>(this), NULL, pmt, NULL, m_hStopEvent, 0);
    });
}

HRESULT CDynamicOutputPin::Inactive()
{
    {
        // A stopped pin is never left blocked.
        CAutoLock lock(&m_BlockStateLock);
        m_BlockState = NOT_BLOCKED;
        m_BlockedEvent.Reset();
        m_UnblockOutputPinEvent.Set();
    }
    return CBaseOutputPin::Inactive();
}
