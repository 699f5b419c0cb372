/*
 * Adds IPinFlowControl to a base output pin by passing blocking and use counting to m_flowControl.
 * SetConfigInfo must supply the graph's interface before DynamicReconnect can work, and the stop
 * event given there also ends waits in the flow control.
 */
#include "CDynamicOutputPin.h"

#include "CAutoLock.h"
#include "GuardedCall.h"

CDynamicOutputPin::CDynamicOutputPin(LPCTSTR pObjectName, CBaseFilter* pFilter, CCritSec* pLock, HRESULT* phr,
                                     LPCWSTR pName)
    : CBaseOutputPin(pObjectName, pFilter, pLock, phr, pName), m_pGraphConfig(NULL), m_flowControl(phr)
{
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
    return m_flowControl.Block(dwBlockFlags, hEvent);
}

HRESULT CDynamicOutputPin::StartUsingOutputPin()
{
    return m_flowControl.StartUsing();
}

void CDynamicOutputPin::StopUsingOutputPin()
{
    m_flowControl.StopUsing();
}

void CDynamicOutputPin::SetConfigInfo(IGraphConfig* pGraphConfig, HANDLE hStopEvent)
{
    CAutoLock lock(m_pLock);
    m_pGraphConfig = pGraphConfig;
    m_flowControl.SetStopEvent(hStopEvent);
}

HRESULT CDynamicOutputPin::DynamicReconnect(const CMediaType* pmt)
{
    return GuardedCall([&]() -> HRESULT {
        if (m_pGraphConfig == NULL)
        {
            return E_FAIL;
        }
        // The NULL input pin leaves the graph to use the pin now connected; the stop event lets a
        // stopping filter abort the reconnection.
        return m_pGraphConfig->Reconnect(static_cast<IPin*>(this), NULL, pmt, NULL, m_flowControl.StopEvent(), 0);
    });
}

HRESULT CDynamicOutputPin::Inactive()
{
    // Unblocking comes first so that a streaming thread waiting in StartUsingOutputPin is released
    // before the base class deactivates the pin.
    m_flowControl.Unblock();
    return CBaseOutputPin::Inactive();
}
