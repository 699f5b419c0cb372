// An output pin that can be reconnected while the graph runs. The pin's users (the streaming
// code) bracket each use with StartUsingOutputPin/StopUsingOutputPin; the graph's IGraphConfig blocks the pin through IPinFlowControl between uses,
// reconnects it, and unblocks it. The filter hands the pin the graph's IGraphConfig and its stop
// event (SetConfigInfo) when it joins a graph.
#pragma once

#include "CBaseOutputPin.h"
#include "CPinFlowControl.h"

class CDynamicOutputPin : public CBaseOutputPin, public IPinFlowControl
{
public:
    CDynamicOutputPin(LPCTSTR pObjectName, CBaseFilter* pFilter, CCritSec* pLock, HRESULT* phr, LPCWSTR pName);
    ~CDynamicOutputPin() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IPinFlowControl (CPinFlowControl::Block).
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
    IGraphConfig* m_pGraphConfig;

private:
    CPinFlowControl m_flowControl;
};
