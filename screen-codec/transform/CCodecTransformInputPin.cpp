/*
 * Passes each connection step and streaming call on to the owning filter, combined with what
 * CBaseInputPin does itself. Samples and end of stream run under the receive lock, while flushes
 * take the filter lock so that they can get through during a Receive. A sample reaches the filter
 * only after the base class has accepted it.
 */
#include "CCodecTransformInputPin.h"

#include "CCodecTransformFilter.h"
#include "CCodecTransformOutputPin.h"

// The pin uses the filter's own lock, so connecting it and changing the filter's state exclude
// each other.
CCodecTransformInputPin::CCodecTransformInputPin(CCodecTransformFilter* pFilter, HRESULT* phr)
    : CBaseInputPin(NAME("Codec transform input pin"), pFilter, &pFilter->m_csFilter, phr, L"XForm In"),
      m_pTransformFilter(pFilter)
{
}

STDMETHODIMP CCodecTransformInputPin::QueryId(LPWSTR* Id)
{
    return CopyPinId(L"In", Id);
}

HRESULT CCodecTransformInputPin::CheckConnect(IPin* pPin)
{
    const HRESULT hr = m_pTransformFilter->CheckConnect(PINDIR_INPUT, pPin);
    if (FAILED(hr))
        return hr;
    return CBaseInputPin::CheckConnect(pPin);
}

HRESULT CCodecTransformInputPin::BreakConnect()
{
    m_pTransformFilter->BreakConnect(PINDIR_INPUT);
    return CBaseInputPin::BreakConnect();
}

HRESULT CCodecTransformInputPin::CompleteConnect(IPin* pReceivePin)
{
    const HRESULT hr = m_pTransformFilter->CompleteConnect(PINDIR_INPUT, pReceivePin);
    if (FAILED(hr))
        return hr;
    return CBaseInputPin::CompleteConnect(pReceivePin);
}

HRESULT CCodecTransformInputPin::CheckMediaType(const CMediaType* pmt)
{
    HRESULT hr = m_pTransformFilter->CheckInputType(pmt);
    if (FAILED(hr))
        return hr;
    // Once the output is connected, a new input type must also suit the type already agreed there;
    // until then the input check alone decides.
    CCodecTransformOutputPin* pOutput = m_pTransformFilter->OutputPin();
    if (pOutput != NULL && pOutput->IsConnected())
        hr = m_pTransformFilter->CheckTransform(pmt, &pOutput->CurrentMediaType());
    return hr;
}

HRESULT CCodecTransformInputPin::SetMediaType(const CMediaType* pmt)
{
    const HRESULT hr = CBaseInputPin::SetMediaType(pmt);
    if (FAILED(hr))
        return hr;
    return m_pTransformFilter->SetMediaType(PINDIR_INPUT, pmt);
}

HRESULT CCodecTransformInputPin::CheckStreaming()
{
    CCodecTransformOutputPin* pOutput = m_pTransformFilter->OutputPin();
    if (pOutput == NULL || !pOutput->IsConnected())
        return VFW_E_NOT_CONNECTED;
    // The base class adds its own refusals: a stopped filter, a flush in progress or an earlier
    // streaming error.
    return CBaseInputPin::CheckStreaming();
}

STDMETHODIMP CCodecTransformInputPin::Receive(IMediaSample* pSample)
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_pTransformFilter->m_csReceive);
        const HRESULT hr = CBaseInputPin::Receive(pSample);
        // Testing for S_OK rather than failure matters, because a flush in progress is reported as
        // S_FALSE, which is a success code.
        if (hr != S_OK)
            return hr;
        return m_pTransformFilter->Receive(pSample);
    });
}

STDMETHODIMP CCodecTransformInputPin::EndOfStream()
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_pTransformFilter->m_csReceive);
        const HRESULT hr = CheckStreaming();
        if (hr != S_OK)
            return hr;
        return m_pTransformFilter->EndOfStream();
    });
}

STDMETHODIMP CCodecTransformInputPin::BeginFlush()
{
    return GuardedCall([&]() -> HRESULT {
        // A Receive stuck downstream keeps the receive lock until the flush frees it, so waiting
        // for that lock here would deadlock.
        CAutoLock lock(&m_pTransformFilter->m_csFilter);
        CCodecTransformOutputPin* pOutput = m_pTransformFilter->OutputPin();
        if (!IsConnected() || pOutput == NULL || !pOutput->IsConnected())
            return VFW_E_NOT_CONNECTED;
        // The input is marked as flushing first, so new samples are refused before the flush
        // travels downstream.
        const HRESULT hr = CBaseInputPin::BeginFlush();
        if (FAILED(hr))
            return hr;
        return m_pTransformFilter->BeginFlush();
    });
}

STDMETHODIMP CCodecTransformInputPin::EndFlush()
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_pTransformFilter->m_csFilter);
        CCodecTransformOutputPin* pOutput = m_pTransformFilter->OutputPin();
        if (!IsConnected() || pOutput == NULL || !pOutput->IsConnected())
            return VFW_E_NOT_CONNECTED;
        // The order is the reverse of BeginFlush: the input accepts samples again only after the
        // flush has ended downstream.
        const HRESULT hr = m_pTransformFilter->EndFlush();
        if (FAILED(hr))
            return hr;
        return CBaseInputPin::EndFlush();
    });
}

STDMETHODIMP CCodecTransformInputPin::NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate)
{
    return GuardedCall([&]() -> HRESULT {
        CBasePin::NewSegment(tStart, tStop, dRate);
        return m_pTransformFilter->NewSegment(tStart, tStop, dRate);
    });
}
