/*
 * Negotiates with the tee's input type as the only one on offer, then passes samples and stream
 * events downstream. Send is the entry for samples and picks the path by m_preview: either the
 * incoming sample itself goes on, or SendCopy fills a buffer from this pin's own allocator. A copy
 * that finds no free buffer is dropped with S_OK rather than waited for, so the caller does not
 * see it as a failure.
 */
#include "CPreviewTeeOutputPin.h"

#include <algorithm>
#include <cstring>

#include "CPreviewTee.h"

namespace {

// Preview copies in flight: one the renderer shows, one on its way.
const long kPreviewBuffers = 2;

} // namespace

CPreviewTeeOutputPin::CPreviewTeeOutputPin(CPreviewTee* pTee, CCritSec* pLock, HRESULT* phr, LPCWSTR pName,
                                           bool preview)
    : CBaseOutputPin(NAME("Preview tee output"), pTee, pLock, phr, pName), m_pTee(pTee), m_preview(preview)
{
}

HRESULT CPreviewTeeOutputPin::CheckMediaType(const CMediaType* pmt)
{
    const CMediaType* pInput = m_pTee->InputType();
    // Equality covers the type GUIDs and the whole format block. Samples are passed on
    // unconverted, so even another stride must be refused.
    return pInput != NULL && *pInput == *pmt ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CPreviewTeeOutputPin::GetMediaType(int iPosition, CMediaType* pMediaType)
{
    const CMediaType* pInput = m_pTee->InputType();
    if (pInput == NULL)
    {
        return VFW_E_NOT_CONNECTED;
    }
    if (iPosition < 0)
    {
        return E_INVALIDARG;
    }
    if (iPosition > 0)
    {
        return VFW_S_NO_MORE_ITEMS;
    }
    *pMediaType = *pInput;
    return S_OK;
}

HRESULT CPreviewTeeOutputPin::DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pRequest)
{
    const CMediaType* pInput = m_pTee->InputType();
    if (pInput == NULL)
    {
        return VFW_E_NOT_CONNECTED;
    }
    // GetSampleSize is 0 for a type without a fixed sample size, hence the other candidates: with
    // 0, a request of 0 and a biSizeImage of 921600, the buffers get 921600 bytes.
    long bytes = std::max<long>(static_cast<long>(pInput->GetSampleSize()), pRequest->cbBuffer);
    if (IsEqualGUID(*pInput->FormatType(), FORMAT_VideoInfo) && pInput->FormatLength() >= sizeof(VIDEOINFOHEADER))
    {
        const VIDEOINFOHEADER* pVih = reinterpret_cast<const VIDEOINFOHEADER*>(pInput->Format());
        bytes = std::max<long>(bytes, static_cast<long>(pVih->bmiHeader.biSizeImage));
    }
    return RequestAllocatorBuffers(pAlloc, pRequest, m_preview ? kPreviewBuffers : 1, std::max(bytes, 1L));
}

HRESULT CPreviewTeeOutputPin::Send(IMediaSample* pSample)
{
    if (!IsConnected())
    {
        return S_OK;
    }
    return m_preview ? SendCopy(pSample) : Deliver(pSample);
}

HRESULT CPreviewTeeOutputPin::SendCopy(IMediaSample* pSample)
{
    if (!m_pTee->IsRunning())
    {
        return S_OK;
    }
    IMediaSample* pCopy = NULL;
    // Without AM_GBF_NOWAIT this would block the delivering thread until one of the two buffers
    // came back.
    HRESULT hr = GetDeliveryBuffer(&pCopy, NULL, NULL, AM_GBF_NOWAIT);
    if (FAILED(hr))
    {
        // The renderer still has the earlier pictures: this one is not shown.
        return S_OK;
    }
    BYTE* pFrom = NULL;
    BYTE* pTo = NULL;
    hr = pSample->GetPointer(&pFrom);
    if (SUCCEEDED(hr))
    {
        hr = pCopy->GetPointer(&pTo);
    }
    if (SUCCEEDED(hr))
    {
        const long length = std::min(pSample->GetActualDataLength(), pCopy->GetSize());
        memcpy(pTo, pFrom, static_cast<size_t>(length));
        pCopy->SetActualDataLength(length);
        // A sample without times is shown on arrival instead of being scheduled against the clock.
        pCopy->SetTime(NULL, NULL);
        pCopy->SetSyncPoint(TRUE);
        hr = Deliver(pCopy);
    }
    // Gives up the reference from GetDeliveryBuffer on the failure paths too; a buffer kept here
    // would never return to the allocator.
    pCopy->Release();
    return hr;
}

HRESULT CPreviewTeeOutputPin::SendEndOfStream()
{
    return IsConnected() ? DeliverEndOfStream() : S_OK;
}

HRESULT CPreviewTeeOutputPin::SendBeginFlush()
{
    return IsConnected() ? DeliverBeginFlush() : S_OK;
}

HRESULT CPreviewTeeOutputPin::SendEndFlush()
{
    return IsConnected() ? DeliverEndFlush() : S_OK;
}
