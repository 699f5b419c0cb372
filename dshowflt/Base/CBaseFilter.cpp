/*
 * Keeps a filter's run state, clock, graph link and name, and passes state changes on to its
 * connected pins. Run goes through Pause when the filter is stopped, so pins are activated before
 * they run; Stop deactivates them. State changes, pin lookup, and clock and graph updates share
 * the lock given to the constructor, whereas GetState, StreamTime and NotifyEvent read their
 * fields without it. Pins come from the derived class through GetPinCount and GetPin, and a NULL
 * from GetPin is skipped.
 */
#include "CBaseFilter.h"

#include <new>

#include "CAutoLock.h"
#include "CBasePin.h"
#include "CEnumPins.h"
#include "FilterRegistration.h"
#include "GuardedCall.h"

CBaseFilter::CBaseFilter(LPCTSTR pName, LPUNKNOWN pUnk, CCritSec* pLock, REFCLSID clsid)
    : CUnknown(pName, pUnk), m_State(State_Stopped), m_pClock(NULL), m_clsid(clsid), m_pLock(pLock), m_pName(NULL),
      m_pGraph(NULL), m_pSink(NULL), m_PinVersion(1)
{
}

CBaseFilter::CBaseFilter(LPCTSTR pName, LPUNKNOWN pUnk, CCritSec* pLock, REFCLSID clsid, HRESULT*)
    : CBaseFilter(pName, pUnk, pLock, clsid)
{
}

// Only the name and the clock are owned; m_pGraph and m_pSink carry no reference, so nothing is
// released for them.
CBaseFilter::~CBaseFilter()
{
    delete[] m_pName;
    if (m_pClock != NULL)
    {
        m_pClock->Release();
    }
}

STDMETHODIMP CBaseFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IBaseFilter)
    {
        return GetInterface(static_cast<IBaseFilter*>(this), ppv);
    }
    if (riid == IID_IMediaFilter)
    {
        return GetInterface(static_cast<IMediaFilter*>(this), ppv);
    }
    if (riid == IID_IPersist)
    {
        return GetInterface(static_cast<IPersist*>(static_cast<IBaseFilter*>(this)), ppv);
    }
    if (riid == IID_IAMovieSetup)
    {
        return GetInterface(static_cast<IAMovieSetup*>(this), ppv);
    }
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CBaseFilter::GetClassID(CLSID* pClsID)
{
    CheckPointer(pClsID, E_POINTER);
    *pClsID = m_clsid;
    return S_OK;
}

STDMETHODIMP CBaseFilter::GetState(DWORD, FILTER_STATE* State)
{
    CheckPointer(State, E_POINTER);
    // A plain read: the streaming thread asks for the state while the state lock may be
    // held by a thread waiting for it.
    *State = m_State;
    return S_OK;
}

STDMETHODIMP CBaseFilter::SetSyncSource(IReferenceClock* pClock)
{
    CAutoLock lock(m_pLock);
    // The new clock is referenced before the old one is released, so setting the same clock again
    // cannot drop its last reference in between.
    if (pClock != NULL)
    {
        pClock->AddRef();
    }
    if (m_pClock != NULL)
    {
        m_pClock->Release();
    }
    m_pClock = pClock;
    return S_OK;
}

STDMETHODIMP CBaseFilter::GetSyncSource(IReferenceClock** pClock)
{
    CheckPointer(pClock, E_POINTER);
    CAutoLock lock(m_pLock);
    *pClock = m_pClock;
    if (m_pClock != NULL)
    {
        m_pClock->AddRef();
    }
    return S_OK;
}

STDMETHODIMP CBaseFilter::Stop()
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(m_pLock);
        HRESULT hrResult = S_OK;
        if (m_State != State_Stopped)
        {
            const int cPins = GetPinCount();
            for (int c = 0; c < cPins; c++)
            {
                CBasePin* pPin = GetPin(c);
                if (pPin != NULL && pPin->IsConnected())
                {
                    const HRESULT hr = pPin->Inactive();
                    // A failing pin does not end the loop: the remaining pins are still
                    // deactivated, and the caller gets the first failure. Pin results of S_OK,
                    // E_FAIL and E_OUTOFMEMORY give E_FAIL.
                    if (FAILED(hr) && SUCCEEDED(hrResult))
                    {
                        hrResult = hr;
                    }
                }
            }
        }
        m_State = State_Stopped;
        return hrResult;
    });
}

STDMETHODIMP CBaseFilter::Pause()
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(m_pLock);
        // Pins are activated only when leaving the stopped state; pausing a running filter just
        // changes m_State.
        if (m_State == State_Stopped)
        {
            const int cPins = GetPinCount();
            for (int c = 0; c < cPins; c++)
            {
                CBasePin* pPin = GetPin(c);
                if (pPin != NULL && pPin->IsConnected())
                {
                    const HRESULT hr = pPin->Active();
                    if (FAILED(hr))
                    {
                        return hr;
                    }
                }
            }
        }
        m_State = State_Paused;
        return S_OK;
    });
}

STDMETHODIMP CBaseFilter::Run(REFERENCE_TIME tStart)
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(m_pLock);
        // Stored before any pin runs, so StreamTime already measures from the new start if a pin
        // asks for it during its own Run.
        m_tStart = tStart;
        if (m_State == State_Stopped)
        {
            // Pause takes the same lock again on this thread, so the lock must allow nested entry.
            // The call is virtual, so a derived class's override runs here too.
            const HRESULT hr = Pause();
            if (FAILED(hr))
            {
                return hr;
            }
        }
        if (m_State != State_Running)
        {
            const int cPins = GetPinCount();
            for (int c = 0; c < cPins; c++)
            {
                CBasePin* pPin = GetPin(c);
                if (pPin != NULL && pPin->IsConnected())
                {
                    const HRESULT hr = pPin->Run(tStart);
                    if (FAILED(hr))
                    {
                        return hr;
                    }
                }
            }
        }
        m_State = State_Running;
        return S_OK;
    });
}

HRESULT CBaseFilter::StreamTime(CRefTime& rtStream)
{
    if (m_pClock == NULL)
    {
        return VFW_E_NO_CLOCK;
    }
    REFERENCE_TIME now = 0;
    const HRESULT hr = m_pClock->GetTime(&now);
    if (FAILED(hr))
    {
        return hr;
    }
    // Both values count 100 ns units: a clock at 50,000,000 and a start of 20,000,000 give
    // 30,000,000, or 3 seconds. Before the start time is reached the result is negative.
    rtStream = now - m_tStart.m_time;
    return S_OK;
}

STDMETHODIMP CBaseFilter::EnumPins(IEnumPins** ppEnum)
{
    CheckPointer(ppEnum, E_POINTER);
    *ppEnum = new (std::nothrow) CEnumPins(this, NULL);
    return *ppEnum != NULL ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CBaseFilter::FindPin(LPCWSTR Id, IPin** ppPin)
{
    CheckPointer(ppPin, E_POINTER);
    *ppPin = NULL;
    // The output is cleared before Id is checked, so each failure from here on leaves the caller
    // with NULL.
    CheckPointer(Id, E_POINTER);
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(m_pLock);
        const int cPins = GetPinCount();
        for (int c = 0; c < cPins; c++)
        {
            CBasePin* pPin = GetPin(c);
            if (pPin != NULL && lstrcmpW(pPin->Name(), Id) == 0)
            {
                *ppPin = pPin;
                // GetPin adds no reference, so the one handed to the caller is taken here.
                pPin->AddRef();
                return S_OK;
            }
        }
        return VFW_E_NOT_FOUND;
    });
}

STDMETHODIMP CBaseFilter::QueryFilterInfo(FILTER_INFO* pInfo)
{
    CheckPointer(pInfo, E_POINTER);
    pInfo->achName[0] = L'\0';
    if (m_pName != NULL)
    {
        // At most MAX_FILTER_NAME - 1 characters are copied and a terminator is added, so a longer
        // name is cut to fit achName.
        lstrcpynW(pInfo->achName, m_pName, MAX_FILTER_NAME);
    }
    pInfo->pGraph = m_pGraph;
    if (m_pGraph != NULL)
    {
        m_pGraph->AddRef();
    }
    return S_OK;
}

STDMETHODIMP CBaseFilter::JoinFilterGraph(IFilterGraph* pGraph, LPCWSTR pName)
{
    CAutoLock lock(m_pLock);
    // The graph holds the filter, so the filter holds no reference back on the graph or on
    // its event sink.
    m_pGraph = pGraph;
    m_pSink = NULL;
    if (pGraph != NULL)
    {
        IMediaEventSink* pSink = NULL;
        if (SUCCEEDED(pGraph->QueryInterface(IID_IMediaEventSink, reinterpret_cast<void**>(&pSink))))
        {
            m_pSink = pSink;
            // Released at once to keep the sink unreferenced; the pointer relies on the graph
            // staying alive while the filter is joined, and joining with NULL clears it.
            pSink->Release();
        }
    }
    delete[] m_pName;
    m_pName = NULL;
    if (pName != NULL)
    {
        // The count includes the terminator: "abc" gives 4 characters, so 8 bytes are copied.
        const size_t cch = lstrlenW(pName) + 1;
        m_pName = new (std::nothrow) WCHAR[cch];
        if (m_pName == NULL)
        {
            return E_OUTOFMEMORY;
        }
        CopyMemory(m_pName, pName, cch * sizeof(WCHAR));
    }
    return S_OK;
}

STDMETHODIMP CBaseFilter::QueryVendorInfo(LPWSTR*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBaseFilter::Register()
{
    return GuardedCall([&]() -> HRESULT {
        LPAMOVIESETUP_FILTER psetup = GetSetupData();
        // S_FALSE is a success code: a filter without a setup record simply has nothing to
        // register.
        return psetup != NULL ? RegisterFilterSetup(psetup, TRUE) : S_FALSE;
    });
}

STDMETHODIMP CBaseFilter::Unregister()
{
    return GuardedCall([&]() -> HRESULT {
        LPAMOVIESETUP_FILTER psetup = GetSetupData();
        return psetup != NULL ? RegisterFilterSetup(psetup, FALSE) : S_FALSE;
    });
}

HRESULT CBaseFilter::NotifyEvent(long EventCode, LONG_PTR EventParam1, LONG_PTR EventParam2)
{
    IMediaEventSink* pSink = m_pSink;
    if (pSink == NULL)
    {
        return E_NOTIMPL;
    }
    if (EventCode == EC_COMPLETE)
    {
        // The caller's second parameter is replaced for this event. The cast picks the IBaseFilter
        // part of the object, whose address can differ from that of the whole because there are
        // several bases.
        EventParam2 = reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(this));
    }
    return pSink->Notify(EventCode, EventParam1, EventParam2);
}

HRESULT CBaseFilter::ReconnectPin(IPin* pPin, const AM_MEDIA_TYPE* pmt)
{
    if (m_pGraph == NULL)
    {
        return E_NOINTERFACE;
    }
    IFilterGraph2* pGraph2 = NULL;
    if (SUCCEEDED(m_pGraph->QueryInterface(IID_IFilterGraph2, reinterpret_cast<void**>(&pGraph2))))
    {
        const HRESULT hr = pGraph2->ReconnectEx(pPin, pmt);
        pGraph2->Release();
        return hr;
    }
    // Plain Reconnect has no type parameter, so pmt is dropped on this path.
    return m_pGraph->Reconnect(pPin);
}
