#include "CAsfSourceStream.h"

#include <algorithm>

namespace {

const REFERENCE_TIME kAsfSourceUnitsPerSecond = 10000000;

} // namespace

CAsfSourceStream::CAsfSourceStream(CSource* pFilter, LPCWSTR pName, const CAsfReader& reader, size_t stream,
                                   const CMediaType& type, CAviByteSource& file, CCritSec& readLock, HRESULT* phr)
    : CSeekingSourceStream(TEXT("ASF source stream"), phr, pFilter, pName,
                           static_cast<REFERENCE_TIME>(reader.Duration())),
      m_reader(reader), m_stream(stream), m_samples(reader.Streams()[stream].samples), m_type(type), m_blocks(file),
      m_readLock(readLock), m_next(0), m_firstShown(0), m_segmentOpening(true)
{
}

HRESULT CAsfSourceStream::GetMediaType(CMediaType* pMediaType)
{
    if (pMediaType == NULL)
    {
        return E_POINTER;
    }
    return pMediaType->Set(m_type);
}

HRESULT CAsfSourceStream::DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pRequest)
{
    uint32_t largest = 1;
    for (const AsfSample& sample : m_samples)
    {
        largest = std::max(largest, sample.size);
    }
    return RequestSampleBuffers(pAlloc, pRequest, largest);
}

void CAsfSourceStream::SeekTo(REFERENCE_TIME start)
{
    m_segmentOpening = true;
    const uint64_t at = static_cast<uint64_t>(std::max<REFERENCE_TIME>(start, 0));
    // The object playing at the start: the last one that begins at or before it.
    size_t holding = 0;
    while (holding + 1 < m_samples.size() && m_samples[holding + 1].time <= at)
    {
        ++holding;
    }
    if (IsAudio())
    {
        m_next = holding;
        m_firstShown = holding;
        return;
    }
    m_firstShown = holding;
    m_next = m_reader.KeySampleBefore(m_stream, m_samples[holding].time);
}

REFERENCE_TIME CAsfSourceStream::StopTime(size_t index) const
{
    const AsfSample& sample = m_samples[index];
    const REFERENCE_TIME start = static_cast<REFERENCE_TIME>(sample.time);
    if (IsAudio())
    {
        const auto* wave = reinterpret_cast<const WAVEFORMATEX*>(m_type.Format());
        return start + static_cast<REFERENCE_TIME>(sample.size) * kAsfSourceUnitsPerSecond / wave->nAvgBytesPerSec;
    }
    if (index + 1 < m_samples.size())
    {
        return std::max(start, static_cast<REFERENCE_TIME>(m_samples[index + 1].time));
    }
    const REFERENCE_TIME frame = reinterpret_cast<const VIDEOINFOHEADER*>(m_type.Format())->AvgTimePerFrame;
    return start + frame;
}

HRESULT CAsfSourceStream::FillBuffer(IMediaSample* pSample)
{
    if (m_next >= m_samples.size())
    {
        return S_FALSE;
    }
    const AsfSample& sample = m_samples[m_next];
    BYTE* data = NULL;
    HRESULT hr = SampleBuffer(pSample, sample.size, &data);
    if (FAILED(hr))
    {
        return hr;
    }
    {
        CAutoLock lock(&m_readLock);
        uint32_t offset = 0;
        for (const AsfFragment& fragment : sample.fragments)
        {
            if (!m_blocks.Read(fragment.position, data + offset, fragment.size))
            {
                return HRESULT_FROM_WIN32(ERROR_READ_FAULT);
            }
            offset += fragment.size;
        }
    }
    hr = StampSample(pSample, sample.size, static_cast<REFERENCE_TIME>(sample.time), StopTime(m_next), sample.key,
                     m_segmentOpening, !IsAudio() && m_next < m_firstShown);
    if (hr != S_OK)
    {
        return hr;
    }
    m_segmentOpening = false;
    ++m_next;
    return S_OK;
}
