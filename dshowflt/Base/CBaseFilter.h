// The base of every filter: state (stopped, paused, running), reference clock, joining a
// filter graph, event notification and pin enumeration.
//
// Two rules hold for the whole library and for every filter built on it:
//
// 1. Lock order: the filter state lock (the lock handed to CBaseFilter, taken by state
//    changes, connection and graph calls) is taken before the streaming lock (taken by
//    Receive, delivery and end of stream), never the reverse. Streaming code that needs
//    the state lock must not hold the streaming lock while asking for it.
//
// 2. No C++ exception leaves a COM method, a thread procedure or a callback. Each catches
//    everything and returns the HRESULT its contract gives, E_FAIL where none is given. The
//    shipped 32-bit build cannot unwind through the system's or DirectShow's frames.
#pragma once

#include "BasePlatform.h"
#include "CCritSec.h"
#include "CRefTime.h"
#include "CUnknown.h"

class CBasePin;

class CBaseFilter : public CUnknown, public IBaseFilter, public IAMovieSetup
{
    friend class CBasePin;

public:
    CBaseFilter(LPCTSTR pName, LPUNKNOWN pUnk, CCritSec* pLock, REFCLSID clsid);
    CBaseFilter(LPCTSTR pName, LPUNKNOWN pUnk, CCritSec* pLock, REFCLSID clsid, HRESULT* phr);
    ~CBaseFilter() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IPersist
    STDMETHODIMP GetClassID(CLSID* pClsID) override;

    // IMediaFilter
    STDMETHODIMP GetState(DWORD dwMSecs, FILTER_STATE* State) override;
    STDMETHODIMP SetSyncSource(IReferenceClock* pClock) override;
    STDMETHODIMP GetSyncSource(IReferenceClock** pClock) override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME tStart) override;

    // IBaseFilter
    STDMETHODIMP EnumPins(IEnumPins** ppEnum) override;
    STDMETHODIMP FindPin(LPCWSTR Id, IPin** ppPin) override;
    STDMETHODIMP QueryFilterInfo(FILTER_INFO* pInfo) override;
    STDMETHODIMP JoinFilterGraph(IFilterGraph* pGraph, LPCWSTR pName) override;
    STDMETHODIMP QueryVendorInfo(LPWSTR* pVendorInfo) override;

    // IAMovieSetup: registers the filter described by GetSetupData.
    STDMETHODIMP Register() override;
    STDMETHODIMP Unregister() override;

    // Stream time: the clock's time less the run start time. VFW_E_NO_CLOCK without a clock.
    virtual HRESULT StreamTime(CRefTime& rtStream);

    BOOL IsActive() const { return m_State != State_Stopped; }
    BOOL IsStopped() const { return m_State == State_Stopped; }

    // Pins. GetPin gives no added reference.
    virtual int GetPinCount() = 0;
    virtual CBasePin* GetPin(int n) = 0;
    virtual LONG GetPinVersion() { return m_PinVersion; }
    void IncrementPinVersion() { InterlockedIncrement(&m_PinVersion); }

    // Sends an event to the graph's event sink; EC_COMPLETE carries this filter.
    HRESULT NotifyEvent(long EventCode, LONG_PTR EventParam1, LONG_PTR EventParam2);

    // The graph the filter joined (no added reference), or NULL.
    IFilterGraph* GetFilterGraph() { return m_pGraph; }

    // Asks the graph to reconnect a pin of this filter, with a type when the graph allows it.
    HRESULT ReconnectPin(IPin* pPin, const AM_MEDIA_TYPE* pmt);

    // The setup record registered by IAMovieSetup, or NULL.
    virtual LPAMOVIESETUP_FILTER GetSetupData() { return NULL; }

protected:
    FILTER_STATE m_State;
    IReferenceClock* m_pClock;
    CRefTime m_tStart;
    CLSID m_clsid;
    CCritSec* m_pLock;
    WCHAR* m_pName;
    IFilterGraph* m_pGraph;
    IMediaEventSink* m_pSink;
    volatile LONG m_PinVersion;
};
