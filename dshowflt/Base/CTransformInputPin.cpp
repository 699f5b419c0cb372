/*
 * Ties the upstream side of the filter to the pin base class: connection and type calls run both
 * the filter's hook and the base pin's own step, and a failing step normally ends the call.
 * Receive and EndOfStream hold the filter's m_csReceive, while the flush calls hold m_csFilter, so
 * a flush need not wait for a sample still being processed. Streaming bodies run in GuardedCall,
 * which turns an exception into E_FAIL.
 */
#include "CTransformInputPin.h"

#include "CAutoLock.h"
#include "CTransformFilter.h"
#include "CTransformOutputPin.h"
#include "GuardedCall.h"

// The base pin is given the address of the filter's m_csFilter, so pin and filter share one state
// lock.
CTransformInputPin::CTransformInputPin(LPCTSTR pObjectName, CTransformFilter* pTransformFilter, HRESULT* phr,
                                       LPCWSTR pName)
    : CBaseInputPin(pObjectName, pTransformFilter, &pTransformFilter->m_csFilter, phr, pName),
      m_pTransformFilter(pTransformFilter)
{
}

STDMETHODIMP CTransformInputPin::QueryId(LPWSTR* Id)
{
    return CopyPinId(L"In", Id);
}

HRESULT CTransformInputPin::CheckConnect(IPin* pPin)
{
    const HRESULT hr = m_pTransformFilter->CheckConnect(PINDIR_INPUT, pPin);
    if (FAILED(hr))
    {
        return hr;
    }
    return CBaseInputPin::CheckConnect(pPin);
}

HRESULT CTransformInputPin::BreakConnect()
{
    // The filter's result is ignored: a disconnection cannot be vetoed.
    m_pTransformFilter->BreakConnect(PINDIR_INPUT);
    return CBaseInputPin::BreakConnect();
}

HRESULT CTransformInputPin::CompleteConnect(IPin* pReceivePin)
{
    const HRESULT hr = m_pTransformFilter->CompleteConnect(PINDIR_INPUT, pReceivePin);
    if (FAILED(hr))
    {
        return hr;
    }
    return CBaseInputPin::CompleteConnect(pReceivePin);
}

HRESULT CTransformInputPin::CheckMediaType(const CMediaType* mtIn)
{
    HRESULT hr = m_pTransformFilter->CheckInputType(mtIn);
    // S_FALSE counts as a refusal here too, unlike the FAILED tests in the connection methods.
    if (hr != S_OK)
    {
        return hr;
    }
    CTransformOutputPin* pOutput = m_pTransformFilter->m_pOutput;
    // Once the output is connected, a new input type must also convert to the type already agreed
    // downstream. Before that, or before the pins exist, the input check alone decides.
    if (pOutput != NULL && pOutput->IsConnected())
    {
        hr = m_pTransformFilter->CheckTransform(mtIn, &pOutput->CurrentMediaType());
    }
    return hr;
}

HRESULT CTransformInputPin::SetMediaType(const CMediaType* mt)
{
    const HRESULT hr = CBasePin::SetMediaType(mt);
    if (FAILED(hr))
    {
        return hr;
    }
    return m_pTransformFilter->SetMediaType(PINDIR_INPUT, mt);
}

HRESULT CTransformInputPin::CheckStreaming()
{
    CTransformOutputPin* pOutput = m_pTransformFilter->m_pOutput;
    if (pOutput == NULL || !pOutput->IsConnected())
    {
        return VFW_E_NOT_CONNECTED;
    }
    return CBaseInputPin::CheckStreaming();
}

STDMETHODIMP CTransformInputPin::Receive(IMediaSample* pSample)
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_pTransformFilter->m_csReceive);
        const HRESULT hr = CBaseInputPin::Receive(pSample);
        // S_FALSE also goes back unprocessed, since it tells the upstream filter to stop sending.
        if (hr != S_OK)
        {
            return hr;
        }
        return m_pTransformFilter->Receive(pSample);
    });
}

STDMETHODIMP CTransformInputPin::EndOfStream()
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_pTransformFilter->m_csReceive);
        const HRESULT hr = CBaseInputPin::EndOfStream();
        if (hr != S_OK)
        {
            return hr;
        }
        return m_pTransformFilter->EndOfStream();
    });
}

STDMETHODIMP CTransformInputPin::BeginFlush()
{
    return GuardedCall([&]() -> HRESULT {
        // Taking m_csReceive here could deadlock: a Receive blocked downstream holds that lock and
        // may only return once the flush has reached the downstream filter.
        CAutoLock lock(&m_pTransformFilter->m_csFilter);
        CTransformOutputPin* pOutput = m_pTransformFilter->m_pOutput;
        if (!IsConnected() || pOutput == NULL || !pOutput->IsConnected())
        {
            return VFW_E_NOT_CONNECTED;
        }
        // The pin starts its flush before the filter passes it on, and EndFlush runs the two in
        // the opposite order.
        const HRESULT hr = CBaseInputPin::BeginFlush();
        if (FAILED(hr))
        {
            return hr;
        }
        return m_pTransformFilter->BeginFlush();
    });
}

STDMETHODIMP CTransformInputPin::EndFlush()
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_pTransformFilter->m_csFilter);
        CTransformOutputPin* pOutput = m_pTransformFilter->m_pOutput;
        if (!IsConnected() || pOutput == NULL || !pOutput->IsConnected())
        {
            return VFW_E_NOT_CONNECTED;
        }
        // The filter ends its flush first, so the pin leaves the flushing state only when the
        // filter has finished.
        const HRESULT hr = m_pTransformFilter->EndFlush();
        if (FAILED(hr))
        {
            return hr;
        }
        return CBaseInputPin::EndFlush();
    });
}

STDMETHODIMP CTransformInputPin::NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate)
{
    return GuardedCall([&]() -> HRESULT {
        // The pin takes the segment values before the filter's handler runs; neither filter lock
        // is taken here.
        CBasePin::NewSegment(tStart, tStop, dRate);
        return m_pTransformFilter->NewSegment(tStart, tStop, dRate);
    });
}
