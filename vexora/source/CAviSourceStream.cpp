#include "CAviSourceStream.h"

#include <algorithm>
#include <new>

#include "AviStreamChecks.h"
#include "AviStreamData.h"

namespace {

// Media time of a position: frames of a video stream, bytes of an audio one. The source was
// offered only when the whole stream's duration fits (IsOfferableStream), so every position does.
REFERENCE_TIME PositionTime(const AviStream& stream, const CMediaType& type, uint64_t position)
{
    int64_t time = 0;
    if (*type.Type() == MEDIATYPE_Audio)
    {
        const auto* wave = reinterpret_cast<const WAVEFORMATEX*>(type.Format());
        StreamStepsTime(position, 1, wave == NULL ? 0 : wave->nAvgBytesPerSec, time);
    }
    else
    {
        StreamStepsTime(position, stream.scale, stream.rate, time);
    }
    return time;
}

// How long a stream plays: its frames (video) or its bytes (audio) in media time.
REFERENCE_TIME StreamDuration(const AviStream& stream, const CMediaType& type)
{
    if (*type.Type() == MEDIATYPE_Audio)
    {
        uint64_t bytes = 0;
        for (const AviChunk& chunk : stream.chunks)
        {
            bytes += chunk.size;
        }
        return PositionTime(stream, type, bytes);
    }
    return PositionTime(stream, type, stream.chunks.size());
}

} // namespace

CAviSourceStream::CAviSourceStream(CSource* pFilter, LPCWSTR pName, const AviStream& stream, const CMediaType& type,
                                   CAviByteSource& file, CCritSec& readLock, HRESULT* phr)
    : CSeekingSourceStream(TEXT("AVI source stream"), phr, pFilter, pName, StreamDuration(stream, type)),
      m_stream(stream), m_type(type), m_file(file), m_readLock(readLock), m_next(0), m_bytesBefore(0), m_firstShown(0),
      m_segmentOpening(true), m_decoded(false)
{
    // The type offered is the decoded picture (AviStreamMediaType): without it nothing plays.
    if (IsDecodedIndexedStream(stream))
    {
        m_decoded = m_picture.Open(stream);
        if (!m_decoded && phr != NULL && SUCCEEDED(*phr))
        {
            *phr = E_OUTOFMEMORY;
        }
    }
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
    // A decoded picture fits a sample (AviStreamMediaType offered it).
    return RequestSampleBuffers(pAlloc, pRequest, m_decoded ? static_cast<uint32_t>(m_picture.Rgb24Bytes()) : largest);
}

void CAviSourceStream::SeekTo(REFERENCE_TIME start)
{
    const std::vector<AviChunk>& chunks = m_stream.chunks;
    m_segmentOpening = true;
    m_next = 0;
    m_bytesBefore = 0;
    if (IsAudio())
    {
        // The chunk that holds the start.
        while (m_next < chunks.size() && StreamTime(m_bytesBefore + chunks[m_next].size) <= start)
        {
            m_bytesBefore += chunks[m_next].size;
            ++m_next;
        }
        return;
    }
    // The frame shown at the start: the last picture at or before it. A dropped frame (an empty
    // chunk) holds none; the picture before it covers its time, so it is shown, not sent as
    // preroll, however many frames were dropped after it. Then the key frame a decoder starts from.
    if (m_decoded)
    {
        m_picture.Restart();
    }
    m_firstShown = 0;
    while (m_firstShown + 1 < chunks.size() && StreamTime(m_firstShown + 1) <= start)
    {
        ++m_firstShown;
    }
    size_t picture = m_firstShown;
    while (picture > 0 && chunks[picture].size == 0)
    {
        --picture;
    }
    if (picture < chunks.size() && chunks[picture].size != 0)
    {
        m_firstShown = picture;
    }
    if (m_decoded)
    {
        m_next = m_picture.FirstFrameToDecode(m_firstShown);
        return;
    }
    m_next = m_firstShown;
    while (m_next > 0 && !(chunks[m_next].key && chunks[m_next].size != 0))
    {
        --m_next;
    }
}

REFERENCE_TIME CAviSourceStream::StreamTime(uint64_t position) const
{
    return PositionTime(m_stream, m_type, position);
}

HRESULT CAviSourceStream::FillBuffer(IMediaSample* pSample)
{
    const std::vector<AviChunk>& chunks = m_stream.chunks;
    if (m_decoded)
    {
        // A decoded picture stands alone: the frames it is decoded from are not delivered, so the
        // first picture a renderer gets after a seek is the one shown there.
        for (; m_next < m_firstShown; ++m_next)
        {
            if (chunks[m_next].size != 0)
            {
                const HRESULT hr = DecodeChunk(chunks[m_next]);
                if (FAILED(hr))
                {
                    return hr;
                }
            }
        }
    }
    while (m_next < chunks.size() && chunks[m_next].size == 0)
    {
        ++m_next;
    }
    if (m_next >= chunks.size())
    {
        return S_FALSE;
    }
    const AviChunk& chunk = chunks[m_next];
    const uint32_t size = m_decoded ? static_cast<uint32_t>(m_picture.Rgb24Bytes()) : chunk.size;
    BYTE* data = NULL;
    HRESULT hr = SampleBuffer(pSample, size, &data);
    if (FAILED(hr))
    {
        return hr;
    }
    if (m_decoded)
    {
        hr = DecodeChunk(chunk);
        if (FAILED(hr))
        {
            return hr;
        }
        m_picture.WriteRgb24(data);
    }
    else
    {
        CAutoLock lock(&m_readLock);
        if (!m_file.Read(chunk.position, data, chunk.size))
        {
            return HRESULT_FROM_WIN32(ERROR_READ_FAULT);
        }
    }
    // Video is timed by frame number, audio by the bytes before the chunk. A picture is shown until
    // the next one: the frames dropped after it (empty chunks, up to the stream's end) are in its
    // time, so a writer that keeps the time keeps them.
    const bool audio = IsAudio();
    const uint64_t first = audio ? m_bytesBefore : m_next;
    uint64_t last = audio ? m_bytesBefore + chunk.size : m_next + 1;
    while (!audio && last < chunks.size() && chunks[last].size == 0)
    {
        ++last;
    }
    // A decoded picture stands alone, whatever frame it was decoded from.
    hr = StampSample(pSample, size, StreamTime(first), StreamTime(last), chunk.key || m_decoded, m_segmentOpening,
                     !audio && m_next < m_firstShown);
    if (hr != S_OK)
    {
        return hr;
    }
    m_segmentOpening = false;
    m_bytesBefore += chunk.size;
    ++m_next;
    return S_OK;
}

HRESULT CAviSourceStream::DecodeChunk(const AviChunk& chunk)
{
    // What lies past the most a frame is read from is no part of it.
    const size_t bytes = static_cast<size_t>(std::min<uint64_t>(chunk.size, m_picture.MostFrameBytes()));
    if (m_frame.size() < bytes)
    {
        try
        {
            m_frame.resize(bytes);
        }
        catch (const std::bad_alloc&)
        {
            return E_OUTOFMEMORY;
        }
    }
    CAutoLock lock(&m_readLock);
    if (!m_file.Read(chunk.position, m_frame.data(), bytes))
    {
        return HRESULT_FROM_WIN32(ERROR_READ_FAULT);
    }
    if (!m_picture.Decode(m_file, m_next, m_frame.data(), bytes))
    {
        return VFW_E_INVALID_FILE_FORMAT;
    }
    return S_OK;
}
