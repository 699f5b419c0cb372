/*
 * Takes video from upstream and passes it to the tee once the base class has agreed that the pin
 * is streaming.
 */
#include "CPreviewTeeInputPin.h"

#include "CPreviewTee.h"

CPreviewTeeInputPin::CPreviewTeeInputPin(CPreviewTee* pTee, CCritSec* pLock, HRESULT* phr)
    : CBaseInputPin(NAME("Preview tee input"), pTee, pLock, phr, L"Input"), m_pTee(pTee)
{
}

HRESULT CPreviewTeeInputPin::CheckMediaType(const CMediaType* pmt)
{
    return IsEqualGUID(*pmt->Type(), MEDIATYPE_Video) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

STDMETHODIMP CPreviewTeeInputPin::Receive(IMediaSample* pSample)
{
    return GuardedCall([&]() -> HRESULT {
        const HRESULT hr = CBaseInputPin::Receive(pSample);
        // Compared with S_OK because a flushing pin answers S_FALSE, which is no failure code yet
        // must keep the sample back.
        if (hr != S_OK)
        {
            return hr;
        }
        return m_pTee->Deliver(pSample);
    });
}

STDMETHODIMP CPreviewTeeInputPin::EndOfStream()
{
    return GuardedCall([&]() -> HRESULT {
        const HRESULT hr = CheckStreaming();
        return hr != S_OK ? hr : m_pTee->DeliverEndOfStream();
    });
}

STDMETHODIMP CPreviewTeeInputPin::BeginFlush()
{
    return GuardedCall([&]() -> HRESULT {
        // The pin starts refusing samples before the flush goes down, so no new one follows it.
        const HRESULT hr = CBaseInputPin::BeginFlush();
        return FAILED(hr) ? hr : m_pTee->DeliverBeginFlush();
    });
}

STDMETHODIMP CPreviewTeeInputPin::EndFlush()
{
    return GuardedCall([&]() -> HRESULT {
        // The reverse order: the outputs leave the flush first, and then this pin takes samples
        // again.
        const HRESULT hr = m_pTee->DeliverEndFlush();
        return FAILED(hr) ? hr : CBaseInputPin::EndFlush();
    });
}
