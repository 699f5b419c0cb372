/*
 * Carries samples from a caller's thread to a downstream filter through a bounded queue. Queue and
 * End run on the caller's thread, while DoBufferProcessingLoop pops on the worker thread and hands
 * what it gets to Send. The outcome comes back through m_done and m_failure: Finish sets them,
 * Failure and End read them, and Active resets them for the next run. They have a mutex of their
 * own, because a stop holds the filter's state lock while it waits for the worker. The state lock
 * guards the type instead.
 */
#include "CMultiStreamSourcePin.h"

#include <mmreg.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "AllocatorRequest.h"

namespace {

// Room for a caller that runs ahead of the writer, without holding many frames.
const size_t kQueuedDeliveries = 8;
// When downstream holds all the buffers, Send waits in GetDeliveryBuffer, the queue fills and in
// the end Queue waits too.
const long kBuffers = 4;
// What a buffer holds at least: any coded frame or block of sound the toolkit writes.
const long kSmallestBuffer = 1 << 20;
// A raw frame of the largest size a recording has.
const uint64_t kLargestBuffer = 64ull << 20;

// The largest sample the stream's type can carry: a raw 32-bit frame of the picture's size (a
// coded frame is never larger), a second of sound, else the smallest buffer.
long BufferBytes(const CMediaType& type)
{
    // A 1920 by 1080 picture gives 1920 * 4 * 1080 + 4096 = 8298496 bytes. 48 kHz 16-bit stereo
    // sound gives 192000 a second, so the smallest buffer of 1048576 stands, as it does for other
    // format types.
    uint64_t bytes = kSmallestBuffer;
    if (*type.FormatType() == FORMAT_VideoInfo && type.FormatLength() >= sizeof(VIDEOINFOHEADER))
    {
        const BITMAPINFOHEADER& header = reinterpret_cast<const VIDEOINFOHEADER*>(type.Format())->bmiHeader;
        // The height is negative for a top-down picture. Widening before abs keeps the most
        // negative 32-bit value defined.
        const uint64_t frame = static_cast<uint64_t>(std::abs(static_cast<int64_t>(header.biWidth))) * 4 *
                               static_cast<uint64_t>(std::abs(static_cast<int64_t>(header.biHeight)));
        bytes = std::max<uint64_t>({bytes, frame + 4096, header.biSizeImage});
    }
    else if (*type.FormatType() == FORMAT_WaveFormatEx && type.FormatLength() >= sizeof(WAVEFORMATEX))
    {
        bytes = std::max<uint64_t>(bytes, reinterpret_cast<const WAVEFORMATEX*>(type.Format())->nAvgBytesPerSec);
    }
    return static_cast<long>(std::min(bytes, kLargestBuffer));
}

std::wstring PinName(int stream)
{
    wchar_t name[16];
    swprintf(name, ARRAYSIZE(name), L"Out %02d", stream + 1);
    return name;
}

} // namespace

CMultiStreamSourcePin::CMultiStreamSourcePin(CSource* pFilter, int stream, HRESULT* phr)
    : CSourceStream(TEXT("Vexora multi-stream source output"), phr, pFilter, PinName(stream).c_str()),
      m_queue(kQueuedDeliveries), m_done(false), m_failure(S_OK)
{
}

// The base class offers this one type and checks a proposed type against it, so the pin connects
// only with what SetType stored, and not at all before that.
HRESULT CMultiStreamSourcePin::GetMediaType(CMediaType* pMediaType)
{
    CAutoLock lock(m_pFilter->pStateLock());
    if (*m_type.Type() == GUID_NULL)
    {
        return VFW_E_NO_TYPES;
    }
    return pMediaType->Set(m_type);
}

HRESULT CMultiStreamSourcePin::DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pRequest)
{
    return RequestAllocatorBuffers(pAlloc, pRequest, kBuffers, BufferBytes(m_mt));
}

HRESULT CMultiStreamSourcePin::SetType(const CMediaType& type)
{
    CAutoLock lock(m_pFilter->pStateLock());
    // The buffers were sized from the type when the pin connected, so a new type has to wait for a
    // disconnect.
    if (IsConnected())
    {
        return VFW_E_ALREADY_CONNECTED;
    }
    return m_type.Set(type);
}

CMediaType CMultiStreamSourcePin::Type()
{
    CAutoLock lock(m_pFilter->pStateLock());
    return m_type;
}

// The reset and the opening come before the base class starts the worker, which could otherwise
// meet a closed queue or have its result wiped.
HRESULT CMultiStreamSourcePin::Active()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_done = false;
        m_failure = S_OK;
    }
    m_queue.Open();
    return CSourceStream::Active();
}

HRESULT CMultiStreamSourcePin::Inactive()
{
    // Closing first lets the worker out of its wait for the caller's next sample.
    m_queue.Close();
    return CSourceStream::Inactive();
}

HRESULT CMultiStreamSourcePin::Failure()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_failure;
}

HRESULT CMultiStreamSourcePin::Queue(const ComPtr<IVexoraSample>& sample, DWORD timeoutMs)
{
    HRESULT hr = Failure();
    if (FAILED(hr))
    {
        return hr;
    }
    hr = m_queue.Push(sample, timeoutMs);
    // Read again because the stream may fail during the wait. Finish stores the failure before it
    // closes the queue, so a caller woken by the close gets the cause.
    const HRESULT failure = Failure();
    return FAILED(failure) ? failure : hr;
}

HRESULT CMultiStreamSourcePin::End(DWORD timeoutMs)
{
    if (m_queue.Peek() == CSampleQueue::Readiness::Closed)
    {
        const HRESULT failure = Failure();
        return FAILED(failure) ? failure : VFW_E_WRONG_STATE;
    }
    m_queue.EndOfStream();
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate also covers an end or failure recorded before the wait began. A time-out does
    // not withdraw the end already queued.
    if (!m_finished.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this]() { return m_done; }))
    {
        return VEXORA_E_TIMEOUT;
    }
    return m_failure;
}

void CMultiStreamSourcePin::Finish(HRESULT hr)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
        m_failure = hr;
        m_finished.notify_all();
    }
    if (FAILED(hr))
    {
        m_queue.Close();
    }
}

HRESULT CMultiStreamSourcePin::FillBuffer(IMediaSample* /*pSample*/)
{
    // Samples come from the caller through the queue (DoBufferProcessingLoop), never filled here.
    return E_UNEXPECTED;
}

HRESULT CMultiStreamSourcePin::Send(IVexoraSample* pSample)
{
    long length = 0;
    HRESULT hr = pSample->get_ActualLength(&length);
    if (FAILED(hr))
    {
        return hr;
    }
    VARIANT data;
    VariantInit(&data);
    hr = pSample->get_Data(&data);
    if (FAILED(hr))
    {
        return hr;
    }
    IMediaSample* pOut = NULL;
    hr = GetDeliveryBuffer(&pOut, NULL, NULL, 0);
    if (FAILED(hr))
    {
        VariantClear(&data);
        return hr;
    }
    BYTE* pBuffer = NULL;
    hr = pOut->GetPointer(&pBuffer);
    // The length must fit both the array's bound and the buffer, or the copy below would overrun
    // one of them: 12 bytes claimed from a 10-byte array end in E_INVALIDARG.
    if (SUCCEEDED(hr) && (data.vt != (VT_ARRAY | VT_UI1) || length < 0 ||
                          static_cast<ULONG>(length) > data.parray->rgsabound[0].cElements || length > pOut->GetSize()))
    {
        hr = E_INVALIDARG;
    }
    void* pBytes = NULL;
    if (SUCCEEDED(hr))
    {
        hr = SafeArrayAccessData(data.parray, &pBytes);
    }
    if (SUCCEEDED(hr))
    {
        std::memcpy(pBuffer, pBytes, static_cast<size_t>(length));
        SafeArrayUnaccessData(data.parray);
    }
    VariantClear(&data);
    if (SUCCEEDED(hr))
    {
        hr = pOut->SetActualDataLength(length);
    }
    long times[4] = {};
    // The 64-bit times come as low and high halves. Going through uint32_t stops a negative low
    // half from filling the upper bits: low -1 with high 0 gives 4294967295, not -1. Unless
    // GetTime answers S_OK, no time is set.
    if (SUCCEEDED(hr) && pSample->GetTime(&times[0], &times[1], &times[2], &times[3]) == S_OK)
    {
        REFERENCE_TIME start = static_cast<REFERENCE_TIME>(
            (static_cast<uint64_t>(static_cast<uint32_t>(times[1])) << 32) | static_cast<uint32_t>(times[0]));
        REFERENCE_TIME stop = static_cast<REFERENCE_TIME>(
            (static_cast<uint64_t>(static_cast<uint32_t>(times[3])) << 32) | static_cast<uint32_t>(times[2]));
        hr = pOut->SetTime(&start, &stop);
    }
    VARIANT_BOOL sync = VARIANT_FALSE;
    VARIANT_BOOL preroll = VARIANT_FALSE;
    VARIANT_BOOL discontinuity = VARIANT_FALSE;
    if (SUCCEEDED(hr))
    {
        hr = pSample->get_SyncPoint(&sync);
    }
    if (SUCCEEDED(hr))
    {
        hr = pSample->get_Preroll(&preroll);
    }
    if (SUCCEEDED(hr))
    {
        hr = pSample->get_Discontinuity(&discontinuity);
    }
    if (SUCCEEDED(hr))
    {
        pOut->SetSyncPoint(sync != VARIANT_FALSE);
        pOut->SetPreroll(preroll != VARIANT_FALSE);
        pOut->SetDiscontinuity(discontinuity != VARIANT_FALSE);
        hr = Deliver(pOut);
    }
    pOut->Release();
    return hr;
}

HRESULT CMultiStreamSourcePin::DoBufferProcessingLoop()
{
    for (;;)
    {
        ComPtr<IVexoraSample> sample;
        HRESULT hr = m_queue.Pop(INFINITE, sample.Receive());
        if (hr == VEXORA_E_END_OF_STREAM)
        {
            // Sent before Finish, so End returns S_OK only after the end has gone downstream.
            DeliverEndOfStream();
            Finish(S_OK);
            return S_OK;
        }
        if (FAILED(hr))
        {
            // Closed by a stop, whose command the thread's loop answers next.
            return S_FALSE;
        }
        hr = Send(sample.Get());
        // S_FALSE is a success code, so a failure code is recorded in its place. Kept as it is, it
        // would slip past the FAILED tests in Finish and Queue, and the queue would stay open.
        if (hr != S_OK)
        {
            // A downstream pin that refuses (S_FALSE) takes no more of this run.
            Finish(hr == S_FALSE ? VFW_E_WRONG_STATE : hr);
            return hr;
        }
    }
}
