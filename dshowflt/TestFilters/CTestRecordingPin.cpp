/*
 * Receive runs on the upstream streaming thread and puts a copy of each accepted sample into the
 * sink's list. In blocking mode it first waits on the sink's m_release event, which acts as a
 * gate: flushing and stopping open it, while EndFlush and Active close it again. Connections,
 * flushes and ends of stream are counted in the sink.
 */
#include "CTestRecordingPin.h"

#include "CTestRecordingSink.h"

CTestRecordingPin::CTestRecordingPin(CTestRecordingSink* pSink, HRESULT* phr)
    : CBaseInputPin(NAME("Test recording pin"), pSink, &pSink->m_csFilter, phr, L"Input"), m_pSink(pSink)
{
}

HRESULT CTestRecordingPin::CheckMediaType(const CMediaType* pmt)
{
    // GUID_NULL in the sink accepts any major type or subtype.
    const bool major = IsEqualGUID(m_pSink->m_majortype, GUID_NULL) || IsEqualGUID(*pmt->Type(), m_pSink->m_majortype);
    const bool sub = IsEqualGUID(m_pSink->m_subtype, GUID_NULL) || IsEqualGUID(*pmt->Subtype(), m_pSink->m_subtype);
    if (!major || !sub)
    {
        return S_FALSE;
    }
    const LONG width = m_pSink->m_acceptedWidth;
    if (width == 0)
    {
        return S_OK;
    }
    // A required width can be checked only in a VIDEOINFOHEADER, so other formats are refused, and
    // the length is tested before the block is read.
    if (!IsEqualGUID(*pmt->FormatType(), FORMAT_VideoInfo) || pmt->FormatLength() < sizeof(VIDEOINFOHEADER))
    {
        return S_FALSE;
    }
    return reinterpret_cast<const VIDEOINFOHEADER*>(pmt->Format())->bmiHeader.biWidth == width ? S_OK : S_FALSE;
}

HRESULT CTestRecordingPin::CompleteConnect(IPin* pReceivePin)
{
    const HRESULT hr = CBaseInputPin::CompleteConnect(pReceivePin);
    if (SUCCEEDED(hr))
    {
        InterlockedIncrement(&m_pSink->m_connections);
    }
    return hr;
}

STDMETHODIMP CTestRecordingPin::Receive(IMediaSample* pSample)
{
    HRESULT hr = CBaseInputPin::Receive(pSample);
    if (hr != S_OK)
    {
        return hr;
    }
    const DWORD delayMs = m_pSink->m_receiveDelayMs;
    if (delayMs != 0)
    {
        // A slow renderer's work, not a wait for anything.
        Sleep(delayMs);
    }
    if (m_pSink->m_blocking)
    {
        // Tells a waiting test that a sample has arrived, then holds the streaming thread here
        // until the gate opens.
        m_pSink->m_sampleHeld.Set();
        m_pSink->m_release.Wait();
        // The gate may have been opened by a flush, and then the held sample is dropped
        // unrecorded.
        if (IsFlushing() || IsStopped())
        {
            return S_FALSE;
        }
    }
    BYTE* pData = NULL;
    hr = pSample->GetPointer(&pData);
    if (FAILED(hr))
    {
        return hr;
    }
    TestSample sample;
    // The bytes are copied because the buffer goes back to its allocator after this call.
    sample.data.assign(pData, pData + pSample->GetActualDataLength());
    sample.sync = pSample->IsSyncPoint() == S_OK;
    sample.discontinuity = pSample->IsDiscontinuity() == S_OK;
    pSample->GetTime(&sample.start, &sample.stop);
    LONGLONG mediaStart = 0, mediaStop = 0;
    if (pSample->GetMediaTime(&mediaStart, &mediaStop) == S_OK)
    {
        sample.mediaStart = mediaStart;
        sample.mediaStop = mediaStop;
    }
    LARGE_INTEGER received;
    QueryPerformanceCounter(&received);
    sample.received = received.QuadPart;
    // Taken only for the insertion, so tests can read the list while a sample is delayed or held.
    CAutoLock lock(&m_pSink->m_csSamples);
    m_pSink->m_samples.push_back(std::move(sample));
    return S_OK;
}

STDMETHODIMP CTestRecordingPin::EndOfStream()
{
    const HRESULT hr = CheckStreaming();
    if (hr != S_OK)
    {
        return hr;
    }
    InterlockedIncrement(&m_pSink->m_endOfStreams);
    m_pSink->m_completion.StreamsEnded();
    return S_OK;
}

STDMETHODIMP CTestRecordingPin::BeginFlush()
{
    // The base class marks the pin as flushing before the gate opens, so a held Receive wakes up
    // and sees the flush.
    const HRESULT hr = CBaseInputPin::BeginFlush();
    InterlockedIncrement(&m_pSink->m_flushes);
    m_pSink->m_release.Set();
    return hr;
}

STDMETHODIMP CTestRecordingPin::EndFlush()
{
    if (m_pSink->m_blocking)
    {
        // Closes the gate again before new samples are let in.
        m_pSink->m_release.Reset();
    }
    return CBaseInputPin::EndFlush();
}

HRESULT CTestRecordingPin::Active()
{
    if (m_pSink->m_blocking)
    {
        m_pSink->m_release.Reset();
    }
    return CBaseInputPin::Active();
}

HRESULT CTestRecordingPin::Inactive()
{
    // Without this a held Receive would keep the upstream thread waiting while the graph stops.
    m_pSink->m_release.Set();
    return CBaseInputPin::Inactive();
}
