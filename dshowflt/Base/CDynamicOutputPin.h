// An output pin that can be reconnected while the graph runs. The pin's users (the
// streaming code) bracket each use with StartUsingOutputPin/StopUsingOutputPin; the graph's
// IGraphConfig blocks the pin through IPinFlowControl between uses, reconnects it, and
// unblocks it. The filter hands the pin the graph's IGraphConfig and its stop event
// (SetConfigInfo) when it joins a graph.
#pragma once

#include "CAMEvent.h"
#include "CBaseOutputPin.h"

class CDynamicOutputPin : public CBaseOutputPin, public IPinFlowControl
{
public:
    CDynamicOutputPin(LPCTSTR pObjectName, CBaseFilter* pFilter, CCritSec* pLock, HRESULT* phr, LPCWSTR pName);
    ~CDynamicOutputPin() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IPinFlowControl: AM_PIN_FLOW_CONTROL_BLOCK blocks the pin once no user holds it
    // (signalling hEvent then, or waiting when hEvent is NULL); 0 unblocks it.
    STDMETHODIMP Block(DWORD dwBlockFlags, HANDLE hEvent) override;

    // Waits while the pin is blocked. VFW_E_STATE_CHANGED when the filter's stop event
    // is set while waiting.
    HRESULT StartUsingOutputPin();
    void StopUsingOutputPin();

    // The graph's configuration interface (not referenced: the graph owns the filter) and
    // the filter's stop event, or NULL for both when the filter leaves the graph.
    void SetConfigInfo(IGraphConfig* pGraphConfig, HANDLE hStopEvent);

    // Reconnects the pin with a new type through the graph while it runs.
    HRESULT DynamicReconnect(const CMediaType* pmt);

    HRESULT Inactive() override;

protected:
    enum BLOCK_STATE
    {
        NOT_BLOCKED,
        PENDING,
        BLOCKED
    };

    IGraphConfig* m_pGraphConfig;
    HANDLE m_hStopEvent;

private:
    CCritSec m_BlockStateLock;
    BLOCK_STATE m_BlockState;
    DWORD m_dwNumOutstandingOutputPinUsers;
    // Set while the pin is not blocked.
    CAMEvent m_UnblockOutputPinEvent;
    // Set when a pending block becomes a block; for synchronous Block calls.
    CAMEvent m_BlockedEvent;
    // The caller's event of a pending asynchronous block.
    HANDLE m_hNotifyCallerPinBlockedEvent;
};
