/*
 * Feeds one stream's queue from the streaming thread: Receive copies each sample that the base
 * class lets through and pushes it, waiting while the queue is full. Active and EndFlush open the
 * queue; Inactive and BeginFlush close it, which releases a blocked push. SetMediaType works out
 * the size that Receive pads frames to.
 */
#include "CSampleTargetPin.h"

#include <cstdlib>

#include "CSampleObject.h"

namespace {

// An uncompressed frame's row stride x height; a coded frame (KSCR passed through) is only as
// long as it is, and padding it to the size of its picture would copy megabytes per frame.
size_t FrameBytes(const CMediaType& type)
{
    if (*type.FormatType() != FORMAT_VideoInfo || type.FormatLength() < sizeof(VIDEOINFOHEADER))
    {
        return 0;
    }
    const BITMAPINFOHEADER& header = reinterpret_cast<const VIDEOINFOHEADER*>(type.Format())->bmiHeader;
    if (header.biCompression != BI_RGB && header.biCompression != BI_BITFIELDS)
    {
        return 0;
    }
    // Rows round up to whole 32-bit units: 101 pixels of 24 bits are 2424 bits, so 76 units or 304
    // bytes. A height of -50, a top-down picture, then gives 15200 bytes.
    const uint64_t stride =
        ((static_cast<uint64_t>(std::abs(static_cast<int64_t>(header.biWidth))) * header.biBitCount + 31) / 32) * 4;
    const uint64_t bytes = stride * static_cast<uint64_t>(std::abs(static_cast<int64_t>(header.biHeight)));
    // A header claiming more than a frame could ever hold pads nothing.
    return bytes <= 0x7FFFFFFF ? static_cast<size_t>(bytes) : 0;
}

} // namespace

CSampleTargetPin::CSampleTargetPin(CBaseFilter* pFilter, Owner* pOwner, int stream, CCritSec* pLock,
                                   CSampleQueue& queue, LPCWSTR name, HRESULT* phr)
    : CBaseInputPin(TEXT("Vexora sample target input"), pFilter, pLock, phr, name), m_owner(pOwner), m_stream(stream),
      m_queue(queue), m_frameBytes(0)
{
}

HRESULT CSampleTargetPin::CheckMediaType(const CMediaType* pMediaType)
{
    CheckPointer(pMediaType, E_POINTER);
    return m_owner->Accepts(m_stream, *pMediaType) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CSampleTargetPin::SetMediaType(const CMediaType* pMediaType)
{
    HRESULT hr = CBaseInputPin::SetMediaType(pMediaType);
    if (FAILED(hr))
    {
        return hr;
    }
    m_frameBytes = FrameBytes(*pMediaType);
    return S_OK;
}

HRESULT CSampleTargetPin::Active()
{
    m_queue.Open();
    return CBaseInputPin::Active();
}

HRESULT CSampleTargetPin::Inactive()
{
    // Closed first, so that a Receive waiting for room returns and gives up its sample before the
    // base class decommits the allocator.
    m_queue.Close();
    return CBaseInputPin::Inactive();
}

STDMETHODIMP CSampleTargetPin::Receive(IMediaSample* pSample)
{
    HRESULT hr = CBaseInputPin::Receive(pSample);
    // While flushing the base class answers S_FALSE, which a SUCCEEDED test would let through.
    if (hr != S_OK)
    {
        return hr;
    }
    ComPtr<IVexoraSample> sample;
    hr = CSampleObject::Create(pSample, m_frameBytes, sample.Receive());
    if (FAILED(hr))
    {
        return hr;
    }
    // Waits for room without a time-limit. No filter lock is taken here, so a stop can still get
    // to Inactive and end the wait.
    return GuardedCall([&]() { return m_queue.Push(sample) ? S_OK : S_FALSE; });
}

STDMETHODIMP CSampleTargetPin::EndOfStream()
{
    const HRESULT hr = CheckStreaming();
    if (hr != S_OK)
    {
        return hr;
    }
    return GuardedCall([&]() {
        // The queue ends before the owner hears of it, so a reader can already see the end when
        // completion is reported.
        m_queue.EndOfStream();
        m_owner->StreamEnded(m_stream);
        return S_OK;
    });
}

STDMETHODIMP CSampleTargetPin::BeginFlush()
{
    const HRESULT hr = CBaseInputPin::BeginFlush();
    m_queue.Close();
    return hr;
}

STDMETHODIMP CSampleTargetPin::EndFlush()
{
    // Opened while the base class still turns samples away, so the first one after the flush finds
    // the queue accepting.
    m_queue.Open();
    return CBaseInputPin::EndFlush();
}

HRESULT CSampleTargetPin::ConnectedType(CMediaType& type)
{
    CAutoLock lock(m_pLock);
    if (!IsConnected())
    {
        return VFW_E_NOT_CONNECTED;
    }
    return type.Set(m_mt);
}
