/*
 * Connects a pin to its peer and keeps the state of that connection. Connect passes through
 * AgreeMediaType, which sends a complete type straight to AttemptConnection and otherwise lets
 * TryMediaTypes try the enumerated types one by one. AttemptConnection runs the overridable steps
 * in a fixed order: CheckConnect, CheckMediaType, SetMediaType, the peer's ReceiveConnection, then
 * CompleteConnect. ReceiveConnection is the other side of that exchange and runs the same steps on
 * the receiving pin. Both undo a failed attempt through BreakConnect, and m_Connected holds a
 * counted reference to the peer while it is set.
 */
#include "CBasePin.h"

#include <new>

#include "CAutoLock.h"
#include "CEnumMediaTypes.h"
#include "GuardedCall.h"
#include "MediaTypeFunctions.h"

CBasePin::CBasePin(LPCTSTR pObjectName, CBaseFilter* pFilter, CCritSec* pLock, HRESULT* phr, LPCWSTR pName,
                   PIN_DIRECTION dir)
    : CUnknown(pObjectName, NULL), m_pName(NULL), m_Connected(NULL), m_dir(dir), m_pLock(pLock), m_bRunTimeError(false),
      m_bCanReconnectWhenActive(false), m_bTryMyTypesFirst(false), m_pFilter(pFilter), m_pQSink(NULL), m_TypeVersion(1),
      m_tStart(0), m_tStop(MAXLONGLONG), m_dRate(1.0)
{
    if (pName != NULL)
    {
        // The count includes the terminator, so the copy below brings it along. When the
        // allocation fails the name stays NULL, which QueryPinInfo and QueryId treat as an empty
        // name.
        const size_t cch = lstrlenW(pName) + 1;
        m_pName = new (std::nothrow) WCHAR[cch];
        if (m_pName != NULL)
        {
            CopyMemory(m_pName, pName, cch * sizeof(WCHAR));
        }
        else if (phr != NULL)
        {
            *phr = E_OUTOFMEMORY;
        }
    }
}

CBasePin::~CBasePin()
{
    // A pin is destroyed by its filter; a connection still held here is dropped quietly.
    if (m_Connected != NULL)
    {
        // BreakConnect is not called here: overrides in derived classes can no longer be reached
        // once their destructors have run.
        m_Connected->Release();
        m_Connected = NULL;
    }
    delete[] m_pName;
}

STDMETHODIMP CBasePin::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IPin)
    {
        return GetInterface(static_cast<IPin*>(this), ppv);
    }
    if (riid == IID_IQualityControl)
    {
        return GetInterface(static_cast<IQualityControl*>(this), ppv);
    }
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP_(ULONG) CBasePin::NonDelegatingAddRef()
{
    // Counting on the filter means a reference to the pin keeps the whole filter alive, and the
    // pin's lifetime is never decided by a count of its own.
    return m_pFilter->AddRef();
}

STDMETHODIMP_(ULONG) CBasePin::NonDelegatingRelease()
{
    return m_pFilter->Release();
}

STDMETHODIMP CBasePin::Connect(IPin* pReceivePin, const AM_MEDIA_TYPE* pmt)
{
    CheckPointer(pReceivePin, E_POINTER);
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(m_pLock);
        if (m_Connected != NULL)
        {
            return VFW_E_ALREADY_CONNECTED;
        }
        // A connection normally needs a stopped filter; SetReconnectWhenActive lifts this for
        // Connect and ReceiveConnection, but not for Disconnect.
        if (!IsStopped() && !m_bCanReconnectWhenActive)
        {
            return VFW_E_NOT_STOPPED;
        }
        CMediaType mt;
        if (pmt != NULL)
        {
            const HRESULT hr = mt.Set(*pmt);
            if (FAILED(hr))
            {
                return hr;
            }
        }
        return AgreeMediaType(pReceivePin, &mt);
    });
}

HRESULT CBasePin::AgreeMediaType(IPin* pReceivePin, const CMediaType* pmt)
{
    if (pmt != NULL && !pmt->IsPartiallySpecified())
    {
        return AttemptConnection(pReceivePin, pmt);
    }
    HRESULT hrFailure = VFW_E_NO_ACCEPTABLE_TYPES;
    for (int attempt = 0; attempt < 2; attempt++)
    {
        // Chooses whose types this round enumerates. With m_bTryMyTypesFirst false, attempt 0
        // gives true == false, so the peer's types come first, and attempt 1 gives false == false,
        // so ours follow. Setting the flag swaps the two rounds.
        const bool ours = (attempt == 0) == m_bTryMyTypesFirst;
        IEnumMediaTypes* pEnum = NULL;
        const HRESULT hrEnum = ours ? EnumMediaTypes(&pEnum) : pReceivePin->EnumMediaTypes(&pEnum);
        if (FAILED(hrEnum) || pEnum == NULL)
        {
            continue;
        }
        const HRESULT hr = TryMediaTypes(pReceivePin, pmt, pEnum);
        pEnum->Release();
        if (SUCCEEDED(hr))
        {
            return S_OK;
        }
        // These codes say little more than that a type was refused, so they do not replace the
        // failure reported at the end.
        if (hr != E_FAIL && hr != E_INVALIDARG && hr != VFW_E_TYPE_NOT_ACCEPTED)
        {
            hrFailure = hr;
        }
    }
    return hrFailure;
}

HRESULT CBasePin::TryMediaTypes(IPin* pReceivePin, const CMediaType* pmt, IEnumMediaTypes* pEnum)
{
    if (FAILED(pEnum->Reset()))
    {
        return E_FAIL;
    }
    // S_OK stands for no failure so far. Only the first failed attempt is recorded, and if no
    // candidate was even tried the result is VFW_E_NO_ACCEPTABLE_TYPES.
    HRESULT hrFailure = S_OK;
    for (;;)
    {
        AM_MEDIA_TYPE* pMediaType = NULL;
        ULONG fetched = 0;
        if (pEnum->Next(1, &pMediaType, &fetched) != S_OK || fetched != 1)
        {
            break;
        }
        CMediaType candidate;
        const HRESULT hrCopy = candidate.Set(*pMediaType);
        // The enumerator's block belongs to the caller. It is freed as soon as the copy has been
        // made, before the result is checked, so that no exit from the loop leaks it.
        DeleteMediaType(pMediaType);
        if (FAILED(hrCopy))
        {
            return hrCopy;
        }
        // A partial type acts as a filter here: candidates that do not match it are skipped
        // without counting as failures.
        if (pmt == NULL || candidate.MatchesPartial(pmt))
        {
            const HRESULT hr = AttemptConnection(pReceivePin, &candidate);
            if (SUCCEEDED(hr))
            {
                return hr;
            }
            if (SUCCEEDED(hrFailure))
            {
                hrFailure = hr;
            }
        }
    }
    return FAILED(hrFailure) ? hrFailure : VFW_E_NO_ACCEPTABLE_TYPES;
}

HRESULT CBasePin::AttemptConnection(IPin* pReceivePin, const CMediaType* pmt)
{
    HRESULT hr = CheckConnect(pReceivePin);
    if (FAILED(hr))
    {
        // BreakConnect is called even though nothing is connected yet, because a CheckConnect
        // override may already have taken something, as CBaseOutputPin does with m_pInputPin.
        // Overrides must therefore cope with a half-made connection.
        BreakConnect();
        return hr;
    }
    // A type this pin does not take is refused as the receiving pin refuses one.
    hr = CheckMediaType(pmt);
    // Anything but S_OK is a refusal, so S_FALSE, which SUCCEEDED would let through, is turned
    // down too.
    if (hr != S_OK)
    {
        BreakConnect();
        return VFW_E_TYPE_NOT_ACCEPTED;
    }
    // The peer is stored before the remaining steps, so overrides of SetMediaType and
    // CompleteConnect can already use m_Connected.
    m_Connected = pReceivePin;
    m_Connected->AddRef();
    hr = SetMediaType(pmt);
    if (SUCCEEDED(hr))
    {
        hr = pReceivePin->ReceiveConnection(static_cast<IPin*>(this), pmt);
        if (SUCCEEDED(hr))
        {
            hr = CompleteConnect(pReceivePin);
            if (SUCCEEDED(hr))
            {
                return S_OK;
            }
            // The peer has accepted by now and holds a reference to this pin, so it has to be told
            // to let go; the lines below undo only our side.
            pReceivePin->Disconnect();
        }
    }
    m_Connected->Release();
    m_Connected = NULL;
    BreakConnect();
    // General failures become a refused type, which AgreeMediaType passes over in favour of a more
    // telling error.
    if (hr == E_FAIL || hr == E_INVALIDARG)
    {
        hr = VFW_E_TYPE_NOT_ACCEPTED;
    }
    return hr;
}

STDMETHODIMP CBasePin::ReceiveConnection(IPin* pConnector, const AM_MEDIA_TYPE* pmt)
{
    CheckPointer(pConnector, E_POINTER);
    CheckPointer(pmt, E_POINTER);
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(m_pLock);
        if (m_Connected != NULL)
        {
            return VFW_E_ALREADY_CONNECTED;
        }
        if (!IsStopped() && !m_bCanReconnectWhenActive)
        {
            return VFW_E_NOT_STOPPED;
        }
        // From here on each failure goes through BreakConnect, so that whatever CheckConnect took
        // is given back and the connecting pin can try again with another type.
        HRESULT hr = CheckConnect(pConnector);
        if (FAILED(hr))
        {
            BreakConnect();
            return hr;
        }
        CMediaType mt;
        hr = mt.Set(*pmt);
        if (FAILED(hr))
        {
            BreakConnect();
            return hr;
        }
        hr = CheckMediaType(&mt);
        if (hr != S_OK)
        {
            BreakConnect();
            return VFW_E_TYPE_NOT_ACCEPTED;
        }
        m_Connected = pConnector;
        m_Connected->AddRef();
        hr = SetMediaType(&mt);
        if (SUCCEEDED(hr))
        {
            hr = CompleteConnect(pConnector);
            if (SUCCEEDED(hr))
            {
                return S_OK;
            }
        }
        m_Connected->Release();
        m_Connected = NULL;
        BreakConnect();
        return hr;
    });
}

STDMETHODIMP CBasePin::Disconnect()
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(m_pLock);
        // The filter must be stopped, whatever m_bCanReconnectWhenActive says; DisconnectInternal
        // is the way round this check.
        if (!IsStopped())
        {
            return VFW_E_NOT_STOPPED;
        }
        return DisconnectInternal();
    });
}

HRESULT CBasePin::DisconnectInternal()
{
    if (m_Connected == NULL)
    {
        return S_FALSE;
    }
    // BreakConnect runs while m_Connected is still set, so overrides can reach the peer. If it
    // fails, the pin stays connected and keeps its reference.
    const HRESULT hr = BreakConnect();
    if (FAILED(hr))
    {
        return hr;
    }
    m_Connected->Release();
    m_Connected = NULL;
    return S_OK;
}

STDMETHODIMP CBasePin::ConnectedTo(IPin** pPin)
{
    CheckPointer(pPin, E_POINTER);
    // One local copy serves the test, the answer and the AddRef, so all three concern the same
    // pointer. The caller must release it.
    IPin* pConnected = m_Connected;
    *pPin = pConnected;
    if (pConnected == NULL)
    {
        return VFW_E_NOT_CONNECTED;
    }
    pConnected->AddRef();
    return S_OK;
}

STDMETHODIMP CBasePin::ConnectionMediaType(AM_MEDIA_TYPE* pmt)
{
    CheckPointer(pmt, E_POINTER);
    CAutoLock lock(m_pLock);
    if (m_Connected == NULL)
    {
        // The structure is cleared so that a caller who ignores the error does not find stale
        // pointers in it.
        ZeroMemory(pmt, sizeof(*pmt));
        return VFW_E_NOT_CONNECTED;
    }
    return CopyMediaType(pmt, &m_mt);
}

STDMETHODIMP CBasePin::QueryPinInfo(PIN_INFO* pInfo)
{
    CheckPointer(pInfo, E_POINTER);
    pInfo->pFilter = m_pFilter;
    if (m_pFilter != NULL)
    {
        // The reference belongs to the caller, who must release pFilter when done with the
        // information.
        m_pFilter->AddRef();
    }
    pInfo->achName[0] = L'\0';
    if (m_pName != NULL)
    {
        // A name that does not fit is cut to MAX_PIN_NAME - 1 characters, as the limit includes
        // the terminator.
        lstrcpynW(pInfo->achName, m_pName, MAX_PIN_NAME);
    }
    pInfo->dir = m_dir;
    return S_OK;
}

STDMETHODIMP CBasePin::QueryDirection(PIN_DIRECTION* pPinDir)
{
    CheckPointer(pPinDir, E_POINTER);
    *pPinDir = m_dir;
    return S_OK;
}

HRESULT CBasePin::CopyPinId(LPCWSTR id, LPWSTR* pId)
{
    CheckPointer(pId, E_POINTER);
    // Size in bytes with the terminator: a two-character name needs (2 + 1) * 2 = 6. The caller
    // frees the copy with CoTaskMemFree.
    const size_t cb = (lstrlenW(id) + 1) * sizeof(WCHAR);
    *pId = static_cast<LPWSTR>(CoTaskMemAlloc(cb));
    if (*pId == NULL)
    {
        return E_OUTOFMEMORY;
    }
    CopyMemory(*pId, id, cb);
    return S_OK;
}

STDMETHODIMP CBasePin::QueryId(LPWSTR* Id)
{
    return CopyPinId(m_pName != NULL ? m_pName : L"", Id);
}

STDMETHODIMP CBasePin::QueryAccept(const AM_MEDIA_TYPE* pmt)
{
    CheckPointer(pmt, E_POINTER);
    return GuardedCall(
        [&]() -> HRESULT {
            CMediaType mt;
            if (FAILED(mt.Set(*pmt)))
            {
                return S_FALSE;
            }
            // Callers see only S_OK or S_FALSE; error codes from CheckMediaType or a failed copy
            // are folded into S_FALSE.
            return CheckMediaType(&mt) == S_OK ? S_OK : S_FALSE;
        },
        S_FALSE);
}

STDMETHODIMP CBasePin::EnumMediaTypes(IEnumMediaTypes** ppEnum)
{
    CheckPointer(ppEnum, E_POINTER);
    *ppEnum = new (std::nothrow) CEnumMediaTypes(this, NULL);
    return *ppEnum != NULL ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CBasePin::QueryInternalConnections(IPin**, ULONG*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBasePin::EndOfStream()
{
    return S_OK;
}

STDMETHODIMP CBasePin::NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate)
{
    m_tStart = tStart;
    m_tStop = tStop;
    m_dRate = dRate;
    return S_OK;
}

STDMETHODIMP CBasePin::Notify(IBaseFilter* pSender, Quality q)
{
    if (m_pQSink == NULL)
    {
        return E_NOTIMPL;
    }
    return m_pQSink->Notify(pSender, q);
}

STDMETHODIMP CBasePin::SetSink(IQualityControl* piqc)
{
    CAutoLock lock(m_pLock);
    // The sink is stored without a reference, so whoever sets it must keep it alive or set NULL
    // before it goes away.
    m_pQSink = piqc;
    return S_OK;
}

HRESULT CBasePin::SetMediaType(const CMediaType* pmt)
{
    return m_mt.Set(*pmt);
}

HRESULT CBasePin::CheckConnect(IPin* pPin)
{
    PIN_DIRECTION pd;
    const HRESULT hr = pPin->QueryDirection(&pd);
    if (FAILED(hr))
    {
        return hr;
    }
    // Two pins connect only when their directions differ, so an output pin accepts an input pin
    // and the reverse.
    return pd == m_dir ? VFW_E_INVALID_DIRECTION : S_OK;
}

HRESULT CBasePin::BreakConnect()
{
    return S_OK;
}

HRESULT CBasePin::CompleteConnect(IPin*)
{
    return S_OK;
}

HRESULT CBasePin::GetMediaType(int, CMediaType*)
{
    return E_UNEXPECTED;
}
