/*
 * Plays a fixed list of samples through one output pin, on the worker thread that CSourceStream
 * runs. When the pin connects, it offers m_type and asks for buffers that hold the largest sample.
 * Each FillBuffer call then copies out the sample at m_next and moves on, until S_FALSE at the end
 * of the list makes the base class send the end of stream. OnThreadStartPlay rewinds m_next, so
 * each run plays the whole list again.
 */
#include "CScrTestSource.h"

#include <algorithm>
#include <new>

namespace
{
// {6C2F0A01-4D1B-4E6A-9B3C-5A7E2D0C1F01}
const CLSID CLSID_ScrTestSource = {0x6C2F0A01, 0x4D1B, 0x4E6A, {0x9B, 0x3C, 0x5A, 0x7E, 0x2D, 0x0C, 0x1F, 0x01}};
// In units of 100 ns: 10,000,000 / 30, rounded down.
const REFERENCE_TIME kFrameTime = 333333;
} // namespace

CScrTestSource* CScrTestSource::Create(const CMediaType& type, std::vector<ScrTestSample> samples)
{
    HRESULT hr = S_OK;
    CScrTestSource* pSource = new (std::nothrow) CScrTestSource(type, std::move(samples), &hr);
    if (pSource == NULL || FAILED(hr))
    {
        delete pSource;
        return NULL;
    }
    pSource->AddRef();
    return pSource;
}

CScrTestSource::CScrTestSource(const CMediaType& type, std::vector<ScrTestSample> samples, HRESULT* phr)
    : CSource(NAME("KSCR test source"), NULL, CLSID_ScrTestSource, phr)
{
    // The pin adds itself to the filter, which deletes it.
    new (std::nothrow) CScrTestSourceStream(this, type, std::move(samples), phr);
    // The new expression's result is not kept, so a failed allocation shows only as a pin count of
    // zero.
    if (m_iPins != 1)
        *phr = E_OUTOFMEMORY;
}

CScrTestSourceStream::CScrTestSourceStream(CSource* pFilter, const CMediaType& type,
                                           std::vector<ScrTestSample> samples, HRESULT* phr)
    : CSourceStream(NAME("KSCR test source stream"), phr, pFilter, L"Output"),
      m_type(type),
      m_samples(std::move(samples)),
      m_next(0)
{
}

HRESULT CScrTestSourceStream::GetMediaType(CMediaType* pmt)
{
    *pmt = m_type;
    return S_OK;
}

HRESULT CScrTestSourceStream::DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pRequest)
{
    // Starts at 1 so that an empty list, or one of empty samples, still asks for a real buffer.
    size_t largest = 1;
    for (const ScrTestSample& sample : m_samples)
        largest = std::max(largest, sample.data.size());
    pRequest->cBuffers = std::max<long>(pRequest->cBuffers, 1);
    pRequest->cbBuffer = static_cast<long>(largest);
    pRequest->cbAlign = std::max<long>(pRequest->cbAlign, 1);
    ALLOCATOR_PROPERTIES actual{};
    const HRESULT hr = pAlloc->SetProperties(pRequest, &actual);
    if (FAILED(hr))
        return hr;
    // An allocator may succeed and yet grant less than was asked for.
    return actual.cbBuffer < pRequest->cbBuffer ? E_FAIL : S_OK;
}

HRESULT CScrTestSourceStream::OnThreadStartPlay()
{
    m_next = 0;
    return S_OK;
}

HRESULT CScrTestSourceStream::FillBuffer(IMediaSample* pSample)
{
    if (m_next >= m_samples.size())
        return S_FALSE;
    const ScrTestSample& sample = m_samples[m_next];
    BYTE* pData = NULL;
    HRESULT hr = pSample->GetPointer(&pData);
    if (FAILED(hr))
        return hr;
    if (pSample->GetSize() < static_cast<long>(sample.data.size()))
        return E_FAIL;
    std::copy(sample.data.begin(), sample.data.end(), pData);
    pSample->SetActualDataLength(static_cast<long>(sample.data.size()));
    REFERENCE_TIME start = static_cast<REFERENCE_TIME>(m_next) * kFrameTime;
    // Each stop time is the next start time: sample 2 runs from 666666 to 999999.
    REFERENCE_TIME stop = start + kFrameTime;
    pSample->SetTime(&start, &stop);
    pSample->SetSyncPoint(sample.sync ? TRUE : FALSE);
    ++m_next;
    return S_OK;
}
