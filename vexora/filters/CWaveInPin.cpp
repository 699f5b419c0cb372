#include "CWaveInPin.h"

#include <algorithm>
#include <limits>

#include "CWaveInSource.h"
#include "CapturePinCategory.h"

namespace {

const DWORD kRates[] = {8000, 11025, 22050, 44100};
const int kCapabilities = 16;

WAVEFORMATEX PcmFormat(DWORD rate, WORD bits, WORD channels)
{
    WAVEFORMATEX f = {};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = channels;
    f.nSamplesPerSec = rate;
    f.wBitsPerSample = bits;
    f.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    f.nAvgBytesPerSec = rate * f.nBlockAlign;
    return f;
}

WAVEFORMATEX CapabilityFormat(int i)
{
    return PcmFormat(kRates[i / 4], (i / 2) % 2 ? 8 : 16, static_cast<WORD>(i % 2 + 1));
}

// Whether the type is PCM this pin can record.
bool IsRecordablePcm(const AM_MEDIA_TYPE* pmt)
{
    if (pmt == NULL || !IsEqualGUID(pmt->majortype, MEDIATYPE_Audio) ||
        !IsEqualGUID(pmt->formattype, FORMAT_WaveFormatEx) || pmt->cbFormat < sizeof(PCMWAVEFORMAT) ||
        pmt->pbFormat == NULL)
    {
        return false;
    }
    const WAVEFORMATEX* f = reinterpret_cast<const WAVEFORMATEX*>(pmt->pbFormat);
    const WAVEFORMATEX expected = PcmFormat(f->nSamplesPerSec, f->wBitsPerSample, f->nChannels);
    return f->wFormatTag == WAVE_FORMAT_PCM && (f->nChannels == 1 || f->nChannels == 2) &&
           (f->wBitsPerSample == 8 || f->wBitsPerSample == 16) && f->nSamplesPerSec >= 8000 &&
           f->nSamplesPerSec <= 48000 && f->nBlockAlign == expected.nBlockAlign &&
           f->nAvgBytesPerSec == expected.nAvgBytesPerSec;
}

LONGLONG PerformanceCount()
{
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return count.QuadPart;
}

} // namespace

HRESULT MakePcmMediaType(CMediaType* pmt, const WAVEFORMATEX& format)
{
    WAVEFORMATEX* f = reinterpret_cast<WAVEFORMATEX*>(pmt->AllocFormatBuffer(sizeof(WAVEFORMATEX)));
    if (f == NULL)
    {
        return E_OUTOFMEMORY;
    }
    *f = format;
    f->cbSize = 0;
    pmt->SetType(&MEDIATYPE_Audio);
    pmt->SetSubtype(&MEDIASUBTYPE_PCM);
    pmt->SetFormatType(&FORMAT_WaveFormatEx);
    pmt->SetTemporalCompression(FALSE);
    pmt->SetSampleSize(format.nBlockAlign);
    return S_OK;
}

CWaveInPin::CWaveInPin(HRESULT* phr, CWaveInSource* pSource)
    : CSourceStream(NAME("waveIn capture pin"), phr, pSource, L"Capture"), m_pSource(pSource),
      m_format(PcmFormat(22050, 16, 1)), m_recorderOpen(false), m_framesDelivered(0), m_awaitingFirstSound(false),
      m_streamEnded(false), m_paddedFrames(0), m_deliveryDone(TRUE, phr), m_ticksBeforeRun(0), m_runStartCount(0),
      m_stopCount(0), m_ending(false), m_endTicks(0)
{
    m_deliveryDone.Set();
}

STDMETHODIMP CWaveInPin::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IAMStreamConfig)
    {
        return GetInterface(static_cast<IAMStreamConfig*>(this), ppv);
    }
    if (riid == IID_IKsPropertySet)
    {
        return GetInterface(static_cast<IKsPropertySet*>(this), ppv);
    }
    return CSourceStream::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CWaveInPin::GetMediaType(CMediaType* pmt)
{
    CAutoLock lock(m_pFilter->pStateLock());
    return MakePcmMediaType(pmt, m_format);
}

HRESULT CWaveInPin::CheckMediaType(const CMediaType* pmt)
{
    CAutoLock lock(m_pFilter->pStateLock());
    if (!IsRecordablePcm(pmt))
    {
        return VFW_E_TYPE_NOT_ACCEPTED;
    }
    const WAVEFORMATEX* f = reinterpret_cast<const WAVEFORMATEX*>(pmt->Format());
    return f->nSamplesPerSec == m_format.nSamplesPerSec && f->nChannels == m_format.nChannels &&
                   f->wBitsPerSample == m_format.wBitsPerSample
               ? S_OK
               : VFW_E_TYPE_NOT_ACCEPTED;
}

DWORD CWaveInPin::SampleBytes() const
{
    // A tenth of a second, in whole blocks.
    const DWORD blocks = m_format.nSamplesPerSec / 10;
    return (blocks > 0 ? blocks : 1) * m_format.nBlockAlign;
}

HRESULT CWaveInPin::DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pRequest)
{
    CAutoLock lock(m_pFilter->pStateLock());
    return RequestAllocatorBuffers(pAlloc, pRequest, 4, static_cast<long>(SampleBytes()));
}

HRESULT CWaveInPin::OnThreadCreate()
{
    CAutoLock lock(&m_csRecorder);
    m_framesDelivered = 0;
    m_awaitingFirstSound = m_pSource->PadsLateStart();
    m_streamEnded = false;
    m_paddedFrames = 0;
    m_ticksBeforeRun = 0;
    m_runStartCount = 0;
    m_stopCount = 0;
    m_ending = false;
    m_endTicks = 0;
    const HRESULT hr = m_recorder.Open(m_pSource->Device(), m_format, SampleBytes(), 8);
    m_recorderOpen = SUCCEEDED(hr);
    return hr;
}

HRESULT CWaveInPin::OnThreadDestroy()
{
    CAutoLock lock(&m_csRecorder);
    m_recorder.Close();
    m_recorderOpen = false;
    return S_OK;
}

HRESULT CWaveInPin::Run(REFERENCE_TIME)
{
    CAutoLock lock(&m_csRecorder);
    if (m_ending)
    {
        // The recording has ended: its stream is complete.
        return S_OK;
    }
    // The picture beside the sound starts as the graph runs, so the sound's start is measured
    // from the moment the device starts, on the counter that also times the first sound's
    // arrival; the graph's clock would need the filter's state lock on the worker. A pause
    // leaves no gap in either.
    if (m_stopCount != 0)
    {
        m_ticksBeforeRun += m_stopCount - m_runStartCount;
    }
    m_runStartCount = PerformanceCount();
    m_stopCount = 0;
    return m_recorderOpen ? m_recorder.Start() : S_OK;
}

HRESULT CWaveInPin::PauseRecording()
{
    CAutoLock lock(&m_csRecorder);
    if (!m_recorderOpen || m_stopCount != 0)
    {
        return S_OK;
    }
    m_stopCount = PerformanceCount();
    // An ended recording waiting for its last sound gets none after the stop.
    return m_ending ? m_recorder.Finish() : m_recorder.Stop();
}

LONGLONG CWaveInPin::RecordedTicks() const
{
    if (m_runStartCount == 0)
    {
        return m_ticksBeforeRun;
    }
    return m_ticksBeforeRun + (m_stopCount != 0 ? m_stopCount : PerformanceCount()) - m_runStartCount;
}

HRESULT CWaveInPin::EndRecording()
{
    CAutoLock lock(&m_csRecorder);
    if (!m_recorderOpen || m_ending)
    {
        return S_FALSE;
    }
    m_ending = true;
    // A stream that does not pad its start counts the device's sound alone, not the time: it
    // ends with what the device holds now.
    const bool padded = m_pSource->PadsLateStart();
    m_endTicks = padded ? RecordedTicks() : -1;
    // A device that a pause stopped hands over nothing more: the worker delivers what it holds.
    // A recording device keeps recording: the sound of this moment is still on its way, in the
    // buffer being filled and in the sound server, later on a busy machine.
    const HRESULT hr = m_stopCount != 0 || !padded ? m_recorder.Finish() : S_OK;
    m_recorder.Interrupt();
    return hr;
}

bool CWaveInPin::WaitForRecordingEnd(DWORD timeoutMs)
{
    return m_deliveryDone.Wait(timeoutMs) != FALSE;
}

LONGLONG CWaveInPin::FramesOfTicks(LONGLONG ticks) const
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return ticks * m_format.nSamplesPerSec / frequency.QuadPart;
}

LONGLONG CWaveInPin::EndFrame()
{
    LONGLONG endTicks = 0;
    {
        CAutoLock lock(&m_csRecorder);
        if (!m_ending)
        {
            return -1;
        }
        if (m_endTicks < 0)
        {
            return std::numeric_limits<LONGLONG>::max();
        }
        endTicks = m_endTicks;
    }
    return FramesOfTicks(endTicks);
}

HRESULT CWaveInPin::DeliverSample(const BYTE* pData, DWORD length)
{
    IMediaSample* pSample = NULL;
    HRESULT hr = GetDeliveryBuffer(&pSample, NULL, NULL, 0);
    if (FAILED(hr))
    {
        // The allocator is decommitted: the filter is stopping.
        return S_FALSE;
    }
    BYTE* pSampleData = NULL;
    pSample->GetPointer(&pSampleData);
    length = std::min<DWORD>(length, static_cast<DWORD>(pSample->GetSize()));
    if (pData != NULL)
    {
        CopyMemory(pSampleData, pData, length);
    }
    else
    {
        // Unsigned 8-bit sound is silent at its middle value, signed 16-bit at zero.
        FillMemory(pSampleData, length, m_format.wBitsPerSample == 8 ? 0x80 : 0);
    }
    const LONGLONG frames = length / m_format.nBlockAlign;
    REFERENCE_TIME start = m_framesDelivered * 10000000 / m_format.nSamplesPerSec;
    REFERENCE_TIME stop = (m_framesDelivered + frames) * 10000000 / m_format.nSamplesPerSec;
    m_framesDelivered += frames;
    pSample->SetActualDataLength(static_cast<long>(length));
    pSample->SetTime(&start, &stop);
    pSample->SetSyncPoint(TRUE);
    hr = length > 0 ? Deliver(pSample) : S_OK;
    pSample->Release();
    return hr;
}

HRESULT CWaveInPin::DeliverSilence(LONGLONG frames)
{
    const LONGLONG sampleFrames = SampleBytes() / m_format.nBlockAlign;
    while (frames > 0)
    {
        const LONGLONG now = std::min(frames, sampleFrames);
        const HRESULT hr = DeliverSample(NULL, static_cast<DWORD>(now * m_format.nBlockAlign));
        if (hr != S_OK)
        {
            return hr;
        }
        frames -= now;
    }
    return S_OK;
}

HRESULT CWaveInPin::DeliverLeadingSilence()
{
    m_awaitingFirstSound = false;
    LONGLONG recordedTicks = 0;
    DWORD recorded = 0;
    {
        // The device's position and the time recorded go together: a stopped device recorded
        // nothing after its stop.
        CAutoLock lock(&m_csRecorder);
        recordedTicks = RecordedTicks();
        recorded = m_recorder.RecordedBytes();
    }
    // All the device has recorded ends now and began its own length before: on a busy machine
    // the worker comes to the first buffer late, when the buffers after it have filled too.
    LONGLONG silence = FramesOfTicks(recordedTicks) - recorded / m_format.nBlockAlign;
    const LONGLONG end = EndFrame();
    if (end >= 0)
    {
        silence = std::min(silence, end - m_framesDelivered);
    }
    if (silence <= 0)
    {
        return S_OK;
    }
    m_paddedFrames += silence;
    return DeliverSilence(silence);
}

DWORD CWaveInPin::BytesAheadOfTheClock(DWORD length)
{
    if (m_paddedFrames == 0)
    {
        return 0;
    }
    // The device's position lags the sound the platform still holds for it: on a busy machine
    // that sound comes after the first buffer, faster than it is recorded, and the silence
    // measured before it was too long by as much. No sound comes before its time: what would
    // run ahead of the clock is skipped, so what follows lies where it was recorded and an
    // ended stream stops at its end.
    LONGLONG recordedTicks = 0;
    {
        CAutoLock lock(&m_csRecorder);
        recordedTicks = RecordedTicks();
    }
    const LONGLONG recorded = FramesOfTicks(recordedTicks);
    const LONGLONG frames = length / m_format.nBlockAlign;
    const LONGLONG ahead = m_framesDelivered + frames - recorded;
    const LONGLONG skipped = std::max<LONGLONG>(std::min({ahead, frames, m_paddedFrames}), 0);
    m_paddedFrames -= skipped;
    return static_cast<DWORD>(skipped * m_format.nBlockAlign);
}

HRESULT CWaveInPin::ContinueEnding(bool drained)
{
    const LONGLONG end = EndFrame();
    if (end < 0)
    {
        return S_OK;
    }
    // No sound has come: the recording is silent up to its end, or up to the sound's start.
    const HRESULT hr = m_awaitingFirstSound ? DeliverLeadingSilence() : S_OK;
    if (hr != S_OK)
    {
        return hr;
    }
    if (m_framesDelivered < end && !drained)
    {
        // The sound of the end's moment is still on its way.
        return S_OK;
    }
    {
        // Nothing after the end is delivered, whatever the device answers.
        CAutoLock lock(&m_csRecorder);
        m_recorder.Finish();
    }
    m_streamEnded = true;
    // A pin downstream that is stopping refuses it; nothing follows either way.
    DeliverEndOfStream();
    m_deliveryDone.Set();
    return S_OK;
}

HRESULT CWaveInPin::DeliverRecorded()
{
    HRESULT hr = m_awaitingFirstSound && m_recorder.Length() > 0 ? DeliverLeadingSilence() : S_OK;
    if (hr == S_OK)
    {
        DWORD length = m_recorder.Length();
        const DWORD skipped = BytesAheadOfTheClock(length);
        length -= skipped;
        // An ended recording's stream stops at its end.
        const LONGLONG end = EndFrame();
        if (end >= 0)
        {
            const LONGLONG room = std::max<LONGLONG>(end - m_framesDelivered, 0) * m_format.nBlockAlign;
            length = static_cast<DWORD>(std::min<LONGLONG>(length, room));
        }
        hr = DeliverSample(m_recorder.Data() + skipped, length);
    }
    const HRESULT recycled = m_recorder.Recycle();
    return FAILED(recycled) ? recycled : hr;
}

HRESULT CWaveInPin::DoBufferProcessingLoop()
{
    // Whoever waits for an ended recording's sound stops waiting once the loop ends, whatever ends it.
    struct LeaveLoop
    {
        CAMEvent& done;
        ~LeaveLoop() { done.Set(); }
    } leave{m_deliveryDone};
    if (!m_streamEnded)
    {
        m_deliveryDone.Reset();
    }
    for (;;)
    {
        Command com;
        if (CheckRequest(&com))
        {
            // A stop is answered by the thread's command loop.
            if (com == CMD_STOP)
            {
                return S_FALSE;
            }
            Reply(com == CMD_RUN || com == CMD_PAUSE ? S_OK : static_cast<DWORD>(E_UNEXPECTED));
            continue;
        }
        if (m_streamEnded)
        {
            // After the end of the stream only a command is waited for.
            WaitForSingleObject(GetRequestHandle(), INFINITE);
            continue;
        }
        CWaveInRecorder::Wait found = CWaveInRecorder::Wait::Abort;
        HRESULT hr = m_recorder.WaitForBuffer(GetRequestHandle(), found);
        if (SUCCEEDED(hr) && found != CWaveInRecorder::Wait::Abort)
        {
            hr = found == CWaveInRecorder::Wait::Buffer ? DeliverRecorded() : S_OK;
            if (hr == S_OK)
            {
                hr = ContinueEnding(found == CWaveInRecorder::Wait::Drained);
            }
            if (hr == S_FALSE)
            {
                continue;
            }
            if (hr != S_OK && SUCCEEDED(hr))
            {
                // Downstream refused the sample (stopping or flushing).
                return S_OK;
            }
        }
        if (FAILED(hr))
        {
            DeliverEndOfStream();
            m_pFilter->NotifyEvent(EC_ERRORABORT, hr, 0);
            return hr;
        }
    }
}

STDMETHODIMP CWaveInPin::SetFormat(AM_MEDIA_TYPE* pmt)
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(m_pFilter->pStateLock());
        if (!IsRecordablePcm(pmt))
        {
            return VFW_E_INVALIDMEDIATYPE;
        }
        if (!m_pFilter->IsStopped())
        {
            return VFW_E_NOT_STOPPED;
        }
        if (IsConnected() && GetConnected()->QueryAccept(pmt) != S_OK)
        {
            return VFW_E_INVALIDMEDIATYPE;
        }
        m_format = *reinterpret_cast<const WAVEFORMATEX*>(pmt->pbFormat);
        m_format.cbSize = 0;
        return IsConnected() ? m_pFilter->ReconnectPin(this, pmt) : S_OK;
    });
}

STDMETHODIMP CWaveInPin::GetFormat(AM_MEDIA_TYPE** ppmt)
{
    CheckPointer(ppmt, E_POINTER);
    return GuardedCall([&]() -> HRESULT {
        CMediaType mt;
        const HRESULT hr = GetMediaType(&mt);
        if (FAILED(hr))
        {
            return hr;
        }
        *ppmt = CreateMediaType(&mt);
        return *ppmt != NULL ? S_OK : E_OUTOFMEMORY;
    });
}

STDMETHODIMP CWaveInPin::GetNumberOfCapabilities(int* piCount, int* piSize)
{
    CheckPointer(piCount, E_POINTER);
    CheckPointer(piSize, E_POINTER);
    *piCount = kCapabilities;
    *piSize = sizeof(AUDIO_STREAM_CONFIG_CAPS);
    return S_OK;
}

STDMETHODIMP CWaveInPin::GetStreamCaps(int iIndex, AM_MEDIA_TYPE** ppmt, BYTE* pSCC)
{
    CheckPointer(ppmt, E_POINTER);
    CheckPointer(pSCC, E_POINTER);
    if (iIndex < 0 || iIndex >= kCapabilities)
    {
        return S_FALSE;
    }
    return GuardedCall([&]() -> HRESULT {
        const WAVEFORMATEX f = CapabilityFormat(iIndex);
        CMediaType mt;
        const HRESULT hr = MakePcmMediaType(&mt, f);
        if (FAILED(hr))
        {
            return hr;
        }
        *ppmt = CreateMediaType(&mt);
        if (*ppmt == NULL)
        {
            return E_OUTOFMEMORY;
        }
        AUDIO_STREAM_CONFIG_CAPS* caps = reinterpret_cast<AUDIO_STREAM_CONFIG_CAPS*>(pSCC);
        ZeroMemory(caps, sizeof(*caps));
        caps->guid = MEDIATYPE_Audio;
        caps->MinimumChannels = caps->MaximumChannels = f.nChannels;
        caps->ChannelsGranularity = 1;
        caps->MinimumBitsPerSample = caps->MaximumBitsPerSample = f.wBitsPerSample;
        caps->BitsPerSampleGranularity = 8;
        caps->MinimumSampleFrequency = caps->MaximumSampleFrequency = f.nSamplesPerSec;
        caps->SampleFrequencyGranularity = 1;
        return S_OK;
    });
}

STDMETHODIMP CWaveInPin::Set(REFGUID, DWORD, LPVOID, DWORD, LPVOID, DWORD)
{
    return E_PROP_SET_UNSUPPORTED;
}

STDMETHODIMP CWaveInPin::Get(REFGUID guidPropSet, DWORD dwPropID, LPVOID, DWORD, LPVOID pPropData, DWORD cbPropData,
                             DWORD* pcbReturned)
{
    return K_GetCapturePinCategory(guidPropSet, dwPropID, pPropData, cbPropData, pcbReturned);
}

STDMETHODIMP CWaveInPin::QuerySupported(REFGUID guidPropSet, DWORD dwPropID, DWORD* pTypeSupport)
{
    return K_QueryCapturePinCategory(guidPropSet, dwPropID, pTypeSupport);
}
