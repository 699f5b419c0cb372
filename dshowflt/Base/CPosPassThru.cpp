/*
 * Answers seeking calls by asking the pin at the far end of m_pPin's connection, so a request made
 * on an output pin moves one filter upstream. Both interfaces work alike: a public method wraps
 * its call in a lambda, ForwardSeeking or ForwardPosition finds the peer's interface, runs the
 * lambda on it and releases it. No position, rate or time format is stored here, so what upstream
 * reports is the only state. The exceptions are a zero rate, the IDispatch methods and a current
 * position that GetMediaTime can supply, which are answered without the peer.
 */
#include "CPosPassThru.h"

#include <new>

#include "GuardedCall.h"

// The pin pointer is stored without a reference, so the pin must outlive this object. A NULL pin
// is reported as E_POINTER through phr, which the creator has to check before using the object, as
// the forwarding methods call through m_pPin without testing it.
CPosPassThru::CPosPassThru(LPCTSTR pName, LPUNKNOWN pUnk, HRESULT* phr, IPin* pPin)
    : CUnknown(pName, pUnk), m_pPin(pPin)
{
    if (pPin == NULL && phr != NULL)
    {
        *phr = E_POINTER;
    }
}

STDMETHODIMP CPosPassThru::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IMediaSeeking)
    {
        return GetInterface(static_cast<IMediaSeeking*>(this), ppv);
    }
    // IMediaPosition derives from IDispatch, so one pointer serves both. IDispatch needs the same
    // explicit route, since the base class is asked only about interfaces not handled here.
    if (riid == IID_IMediaPosition || riid == IID_IDispatch)
    {
        return GetInterface(static_cast<IMediaPosition*>(this), ppv);
    }
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

// ConnectedTo hands back a referenced pin, which is released as soon as the query is done; the
// interface obtained holds its own reference, and the caller must release that. Any failure, be it
// no connection or a peer without IMediaSeeking, is reported as the single code E_NOTIMPL.
HRESULT CPosPassThru::GetPeerSeeking(IMediaSeeking** ppMS)
{
    *ppMS = NULL;
    IPin* pConnected = NULL;
    if (FAILED(m_pPin->ConnectedTo(&pConnected)) || pConnected == NULL)
    {
        return E_NOTIMPL;
    }
    const HRESULT hr = pConnected->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(ppMS));
    pConnected->Release();
    return FAILED(hr) ? E_NOTIMPL : S_OK;
}

// Looks for IMediaPosition on its own terms: a peer that offers only IMediaSeeking gives E_NOTIMPL
// here, as nothing converts between the two interfaces.
HRESULT CPosPassThru::GetPeer(IMediaPosition** ppMP)
{
    *ppMP = NULL;
    IPin* pConnected = NULL;
    if (FAILED(m_pPin->ConnectedTo(&pConnected)) || pConnected == NULL)
    {
        return E_NOTIMPL;
    }
    const HRESULT hr = pConnected->QueryInterface(IID_IMediaPosition, reinterpret_cast<void**>(ppMP));
    pConnected->Release();
    return FAILED(hr) ? E_NOTIMPL : S_OK;
}

// The peer is looked up afresh for each call and not cached, so after a reconnection the next call
// already reaches the new upstream pin. The peer's result is returned unchanged, success codes
// such as S_FALSE included.
template <class Call>
HRESULT CPosPassThru::ForwardSeeking(Call call)
{
    return GuardedCall([&]() -> HRESULT {
        IMediaSeeking* pMS = NULL;
        HRESULT hr = GetPeerSeeking(&pMS);
        if (FAILED(hr))
        {
            return hr;
        }
        hr = call(pMS);
        pMS->Release();
        return hr;
    });
}

template <class Call>
HRESULT CPosPassThru::ForwardPosition(Call call)
{
    return GuardedCall([&]() -> HRESULT {
        IMediaPosition* pMP = NULL;
        HRESULT hr = GetPeer(&pMP);
        if (FAILED(hr))
        {
            return hr;
        }
        hr = call(pMP);
        pMP->Release();
        return hr;
    });
}

// Failing by default is what sends GetCurrentPosition upstream. An override that succeeds takes
// over the answer completely.
HRESULT CPosPassThru::GetMediaTime(LONGLONG*, LONGLONG*)
{
    return E_FAIL;
}

STDMETHODIMP CPosPassThru::GetCapabilities(DWORD* pCapabilities)
{
    return ForwardSeeking([&](IMediaSeeking* p) { return p->GetCapabilities(pCapabilities); });
}

STDMETHODIMP CPosPassThru::CheckCapabilities(DWORD* pCapabilities)
{
    return ForwardSeeking([&](IMediaSeeking* p) { return p->CheckCapabilities(pCapabilities); });
}

STDMETHODIMP CPosPassThru::IsFormatSupported(const GUID* pFormat)
{
    return ForwardSeeking([&](IMediaSeeking* p) { return p->IsFormatSupported(pFormat); });
}

STDMETHODIMP CPosPassThru::QueryPreferredFormat(GUID* pFormat)
{
    return ForwardSeeking([&](IMediaSeeking* p) { return p->QueryPreferredFormat(pFormat); });
}

STDMETHODIMP CPosPassThru::GetTimeFormat(GUID* pFormat)
{
    return ForwardSeeking([&](IMediaSeeking* p) { return p->GetTimeFormat(pFormat); });
}

STDMETHODIMP CPosPassThru::IsUsingTimeFormat(const GUID* pFormat)
{
    return ForwardSeeking([&](IMediaSeeking* p) { return p->IsUsingTimeFormat(pFormat); });
}

// Changes the format on the upstream pin itself; later positions passed through here are in that
// format.
STDMETHODIMP CPosPassThru::SetTimeFormat(const GUID* pFormat)
{
    return ForwardSeeking([&](IMediaSeeking* p) { return p->SetTimeFormat(pFormat); });
}

STDMETHODIMP CPosPassThru::GetDuration(LONGLONG* pDuration)
{
    return ForwardSeeking([&](IMediaSeeking* p) { return p->GetDuration(pDuration); });
}

STDMETHODIMP CPosPassThru::GetStopPosition(LONGLONG* pStop)
{
    return ForwardSeeking([&](IMediaSeeking* p) { return p->GetStopPosition(pStop); });
}

// The pointer is tested here because GetMediaTime may write to it before any peer is involved. The
// end time is passed as NULL, so an override has to accept that. Its start time is returned as it
// stands, without conversion to the time format set upstream.
STDMETHODIMP CPosPassThru::GetCurrentPosition(LONGLONG* pCurrent)
{
    CheckPointer(pCurrent, E_POINTER);
    return GuardedCall([&]() -> HRESULT {
        if (SUCCEEDED(GetMediaTime(pCurrent, NULL)))
        {
            return S_OK;
        }
        return ForwardSeeking([&](IMediaSeeking* p) { return p->GetCurrentPosition(pCurrent); });
    });
}

STDMETHODIMP CPosPassThru::ConvertTimeFormat(LONGLONG* pTarget, const GUID* pTargetFormat, LONGLONG Source,
                                             const GUID* pSourceFormat)
{
    return ForwardSeeking(
        [&](IMediaSeeking* p) { return p->ConvertTimeFormat(pTarget, pTargetFormat, Source, pSourceFormat); });
}

// The position pointers themselves go upstream, not copies, so values the peer writes back, as
// with AM_SEEKING_ReturnTime, reach the caller.
STDMETHODIMP CPosPassThru::SetPositions(LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG* pStop, DWORD dwStopFlags)
{
    return ForwardSeeking(
        [&](IMediaSeeking* p) { return p->SetPositions(pCurrent, dwCurrentFlags, pStop, dwStopFlags); });
}

STDMETHODIMP CPosPassThru::GetPositions(LONGLONG* pCurrent, LONGLONG* pStop)
{
    return ForwardSeeking([&](IMediaSeeking* p) { return p->GetPositions(pCurrent, pStop); });
}

STDMETHODIMP CPosPassThru::GetAvailable(LONGLONG* pEarliest, LONGLONG* pLatest)
{
    return ForwardSeeking([&](IMediaSeeking* p) { return p->GetAvailable(pEarliest, pLatest); });
}

// Zero is refused before the peer is looked up, so it gives E_INVALIDARG even on an unconnected
// pin. Other values, for example -1.0, go upstream, where the peer decides.
STDMETHODIMP CPosPassThru::SetRate(double dRate)
{
    if (dRate == 0.0)
    {
        return E_INVALIDARG;
    }
    return ForwardSeeking([&](IMediaSeeking* p) { return p->SetRate(dRate); });
}

STDMETHODIMP CPosPassThru::GetRate(double* pdRate)
{
    return ForwardSeeking([&](IMediaSeeking* p) { return p->GetRate(pdRate); });
}

STDMETHODIMP CPosPassThru::GetPreroll(LONGLONG* pllPreroll)
{
    return ForwardSeeking([&](IMediaSeeking* p) { return p->GetPreroll(pllPreroll); });
}

// A count of 0 with S_OK is the way IDispatch says that there is no type information; GetTypeInfo
// and the name lookup then refuse accordingly.
STDMETHODIMP CPosPassThru::GetTypeInfoCount(UINT* pctinfo)
{
    CheckPointer(pctinfo, E_POINTER);
    *pctinfo = 0;
    return S_OK;
}

STDMETHODIMP CPosPassThru::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo)
{
    CheckPointer(ppTInfo, E_POINTER);
    *ppTInfo = NULL;
    return E_NOTIMPL;
}

STDMETHODIMP CPosPassThru::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CPosPassThru::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CPosPassThru::get_Duration(REFTIME* plength)
{
    return ForwardPosition([&](IMediaPosition* p) { return p->get_Duration(plength); });
}

STDMETHODIMP CPosPassThru::put_CurrentPosition(REFTIME llTime)
{
    return ForwardPosition([&](IMediaPosition* p) { return p->put_CurrentPosition(llTime); });
}

STDMETHODIMP CPosPassThru::get_CurrentPosition(REFTIME* pllTime)
{
    return ForwardPosition([&](IMediaPosition* p) { return p->get_CurrentPosition(pllTime); });
}

STDMETHODIMP CPosPassThru::get_StopTime(REFTIME* pllTime)
{
    return ForwardPosition([&](IMediaPosition* p) { return p->get_StopTime(pllTime); });
}

STDMETHODIMP CPosPassThru::put_StopTime(REFTIME llTime)
{
    return ForwardPosition([&](IMediaPosition* p) { return p->put_StopTime(llTime); });
}

STDMETHODIMP CPosPassThru::get_PrerollTime(REFTIME* pllTime)
{
    return ForwardPosition([&](IMediaPosition* p) { return p->get_PrerollTime(pllTime); });
}

STDMETHODIMP CPosPassThru::put_PrerollTime(REFTIME llTime)
{
    return ForwardPosition([&](IMediaPosition* p) { return p->put_PrerollTime(llTime); });
}

// Applies the same zero test as SetRate, so both interfaces reject a stopped rate alike.
STDMETHODIMP CPosPassThru::put_Rate(double dRate)
{
    if (dRate == 0.0)
    {
        return E_INVALIDARG;
    }
    return ForwardPosition([&](IMediaPosition* p) { return p->put_Rate(dRate); });
}

STDMETHODIMP CPosPassThru::get_Rate(double* pdRate)
{
    return ForwardPosition([&](IMediaPosition* p) { return p->get_Rate(pdRate); });
}

STDMETHODIMP CPosPassThru::CanSeekForward(LONG* pCanSeekForward)
{
    return ForwardPosition([&](IMediaPosition* p) { return p->CanSeekForward(pCanSeekForward); });
}

STDMETHODIMP CPosPassThru::CanSeekBackward(LONG* pCanSeekBackward)
{
    return ForwardPosition([&](IMediaPosition* p) { return p->CanSeekBackward(pCanSeekBackward); });
}

// The BOOL is ignored: renderers and transforms get the same object. With a NULL pin the
// constructor sets hr to E_POINTER, the new object is deleted and E_POINTER is returned, with
// *ppPassThru still NULL from the start.
STDAPI CreatePosPassThru(LPUNKNOWN pAgg, BOOL, IPin* pPin, IUnknown** ppPassThru)
{
    CheckPointer(ppPassThru, E_POINTER);
    *ppPassThru = NULL;
    HRESULT hr = S_OK;
    CPosPassThru* pPassThru = new (std::nothrow) CPosPassThru(NAME("Seeking pass-through"), pAgg, &hr, pPin);
    if (pPassThru == NULL)
    {
        return E_OUTOFMEMORY;
    }
    if (FAILED(hr))
    {
        delete pPassThru;
        return hr;
    }
    // The inner unknown, so the aggregating pin can answer the seeking interfaces.
    return pPassThru->NonDelegatingQueryInterface(IID_IUnknown, reinterpret_cast<void**>(ppPassThru));
}
