#include "CAviSourceStream.h"

#include <algorithm>

namespace {

const double kUnitsPerSecond = 10000000.0;

} // namespace

CAviSourceStream::CAviSourceStream(CSource* pFilter, LPCWSTR pName, const AviStream& stream, const CMediaType& type,
                                   CAviByteSource& file, CCritSec& readLock, HRESULT* phr)
    : CSourceStream(TEXT("AVI source stream"), phr, pFilter, pName), m_stream(stream), m_type(type), m_file(file),
      m_readLock(readLock), m_next(0), m_bytesBefore(0)
{
}

HRESULT CAviSourceStream::GetMediaType(CMediaType* pMediaType)
{
    if (pMediaType == NULL)
    {
        return E_POINTER;
    }
    return pMediaType->Set(m_type);
}

HRESULT CAviSourceStream::DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pRequest)
{
    uint32_t largest = 1;
    for (const AviChunk& chunk : m_stream.chunks)
    {
        largest = std::max(largest, chunk.size);
    }
    pRequest->cBuffers = std::max<long>(pRequest->cBuffers, 4);
    pRequest->cbBuffer = std::max<long>(pRequest->cbBuffer, static_cast<long>(largest));
    pRequest->cbAlign = std::max<long>(pRequest->cbAlign, 1);
    ALLOCATOR_PROPERTIES actual = {};
    HRESULT hr = pAlloc->SetProperties(pRequest, &actual);
    if (FAILED(hr))
    {
        return hr;
    }
    return actual.cbBuffer < static_cast<long>(largest) ? E_FAIL : S_OK;
}

HRESULT CAviSourceStream::OnThreadCreate()
{
    m_next = 0;
    m_bytesBefore = 0;
    return S_OK;
}

REFERENCE_TIME CAviSourceStream::StreamTime(uint64_t position) const
{
    if (*m_type.Type() == MEDIATYPE_Audio)
    {
        const auto* wave = reinterpret_cast<const WAVEFORMATEX*>(m_type.Format());
        return wave->nAvgBytesPerSec == 0
                   ? 0
                   : static_cast<REFERENCE_TIME>(kUnitsPerSecond * position / wave->nAvgBytesPerSec + 0.5);
    }
    return m_stream.rate == 0
               ? 0
               : static_cast<REFERENCE_TIME>(kUnitsPerSecond * position * m_stream.scale / m_stream.rate + 0.5);
}

HRESULT CAviSourceStream::FillBuffer(IMediaSample* pSample)
{
    const std::vector<AviChunk>& chunks = m_stream.chunks;
    while (m_next < chunks.size() && chunks[m_next].size == 0)
    {
        ++m_next;
    }
    if (m_next >= chunks.size())
    {
        return S_FALSE;
    }
    const AviChunk& chunk = chunks[m_next];
    BYTE* data = NULL;
    HRESULT hr = pSample->GetPointer(&data);
    if (FAILED(hr))
    {
        return hr;
    }
    if (static_cast<uint32_t>(pSample->GetSize()) < chunk.size)
    {
        return VFW_E_BUFFER_OVERFLOW;
    }
    {
        CAutoLock lock(&m_readLock);
        if (!m_file.Read(chunk.position, data, chunk.size))
        {
            return HRESULT_FROM_WIN32(ERROR_READ_FAULT);
        }
    }
    hr = pSample->SetActualDataLength(static_cast<long>(chunk.size));
    if (FAILED(hr))
    {
        return hr;
    }
    // Video is timed by frame number, audio by the bytes before the chunk.
    const bool audio = *m_type.Type() == MEDIATYPE_Audio;
    const uint64_t first = audio ? m_bytesBefore : m_next;
    const uint64_t last = audio ? m_bytesBefore + chunk.size : m_next + 1;
    REFERENCE_TIME start = StreamTime(first);
    REFERENCE_TIME stop = StreamTime(last);
    hr = pSample->SetTime(&start, &stop);
    if (FAILED(hr))
    {
        return hr;
    }
    hr = pSample->SetSyncPoint(chunk.key ? TRUE : FALSE);
    if (FAILED(hr))
    {
        return hr;
    }
    hr = pSample->SetDiscontinuity(m_next == 0 ? TRUE : FALSE);
    if (FAILED(hr))
    {
        return hr;
    }
    m_bytesBefore += chunk.size;
    ++m_next;
    return S_OK;
}
