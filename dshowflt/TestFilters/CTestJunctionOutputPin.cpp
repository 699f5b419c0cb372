/*
 * The output takes its type and buffer size from the junction's inputs, so an input has to be
 * connected before an output can be. While streaming, DeliverCopy fills a buffer of this pin's own
 * allocator for each sample, which leaves the input sample unchanged and lets each output run on
 * its own buffers.
 */
#include "CTestJunctionOutputPin.h"

#include <algorithm>

#include "CTestJunction.h"
#include "ComPtr.h"

CTestJunctionOutputPin::CTestJunctionOutputPin(CTestJunction* pJunction, int index, LPCWSTR name, HRESULT* phr)
    : CBaseOutputPin(NAME("Test junction output"), pJunction, &pJunction->m_csFilter, phr, name),
      m_pJunction(pJunction), m_index(index)
{
}

STDMETHODIMP CTestJunctionOutputPin::Connect(IPin* pReceivePin, const AM_MEDIA_TYPE* pmt)
{
    // Counted before the attempt, so failed calls count as well.
    m_pJunction->CountConnect(m_index);
    return CBaseOutputPin::Connect(pReceivePin, pmt);
}

STDMETHODIMP CTestJunctionOutputPin::Disconnect()
{
    m_pJunction->CountDisconnect(m_index);
    return CBaseOutputPin::Disconnect();
}

HRESULT CTestJunctionOutputPin::CheckMediaType(const CMediaType* pmt)
{
    const CMediaType* pInput = m_pJunction->InputType(NULL);
    if (pInput == NULL)
    {
        return VFW_E_NOT_CONNECTED;
    }
    return *pInput == *pmt ? S_OK : S_FALSE;
}

HRESULT CTestJunctionOutputPin::GetMediaType(int iPosition, CMediaType* pmt)
{
    if (iPosition < 0)
    {
        return E_INVALIDARG;
    }
    CAutoLock lock(m_pLock);
    const CMediaType* pInput = m_pJunction->InputType(NULL);
    // There is one type to offer, at position 0; without a connected input the list is empty.
    if (iPosition > 0 || pInput == NULL)
    {
        return VFW_S_NO_MORE_ITEMS;
    }
    return pmt->Set(*pInput);
}

HRESULT CTestJunctionOutputPin::DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pRequest)
{
    const long sampleSize = static_cast<long>(CurrentMediaType().GetSampleSize());
    // The larger of the two sizes wins, and never less than 1 byte: an input buffer of 65536 and a
    // sample size of 1000 give 65536, while 0 and 0 give 1.
    const long bytes = std::max(m_pJunction->InputBufferSize(), std::max(sampleSize, 1L));
    return RequestAllocatorBuffers(pAlloc, pRequest, std::max(pRequest->cBuffers, 4L), bytes);
}

HRESULT CTestJunctionOutputPin::DeliverCopy(IMediaSample* pSample)
{
    ComPtr<IMediaSample> copy;
    // This can block until downstream gives a buffer back.
    HRESULT hr = GetDeliveryBuffer(copy.Receive(), NULL, NULL, 0);
    if (FAILED(hr))
    {
        return hr;
    }
    BYTE* pFrom = NULL;
    BYTE* pTo = NULL;
    hr = pSample->GetPointer(&pFrom);
    if (SUCCEEDED(hr))
    {
        hr = copy->GetPointer(&pTo);
    }
    if (FAILED(hr))
    {
        return hr;
    }
    // Limited to the room in the copy: 5000 bytes going into a 4096 byte buffer are cut to 4096.
    const long length = std::min(pSample->GetActualDataLength(), copy->GetSize());
    CopyMemory(pTo, pFrom, length);
    copy->SetActualDataLength(length);
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    if (pSample->GetTime(&start, &stop) == S_OK)
    {
        copy->SetTime(&start, &stop);
    }
    // Compared with S_OK because S_FALSE, the answer for no, is also a success code.
    copy->SetSyncPoint(pSample->IsSyncPoint() == S_OK);
    copy->SetDiscontinuity(pSample->IsDiscontinuity() == S_OK);
    copy->SetPreroll(pSample->IsPreroll() == S_OK);
    return Deliver(copy.Get());
}
