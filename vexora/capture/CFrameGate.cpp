/*
 * Sifts and restamps one stream of samples. Receive settles a sample's input times, Admit decides
 * under m_csStats whether it passes and leaves its output times and skipped bytes in members, and
 * the base class then calls Transform, which reads them and copies the data. That hand-over relies
 * on the receive lock, which the input pin holds while a sample is on its way down. Where both
 * locks are needed, the receive lock comes first.
 */
#include "CFrameGate.h"

#include <algorithm>

#include "VexoraCaptureIds.h"

namespace {

const REFERENCE_TIME kDefaultFrameTime = 666666; // 15 frames per second

} // namespace

CFrameGate::CFrameGate(HRESULT* phr)
    : CTransformFilter(TEXT("Vexora frame gate"), NULL, CLSID_VexoraFrameGate), m_policy(GatePolicy::Continuous),
      m_frameDelay(0), m_pendingFrames(0), m_rebase(1), m_captured(0), m_dropped(0), m_ended(false), m_inputOffset(0),
      m_streamEnd(0), m_nextDue(0), m_recordedEnd(0), m_framesOut(0), m_outStart(0), m_outStop(0), m_clockKnown(false),
      m_clockZero(0), m_pPicture(NULL), m_runClockKnown(false), m_runClock(0), m_leadPending(false), m_lead(0),
      m_skipBytes(0)
{
    (void)phr;
}

void CFrameGate::SetPolicy(GatePolicy policy, REFERENCE_TIME frameDelay)
{
    CAutoLock lock(&m_csStats);
    m_policy = policy;
    m_frameDelay = frameDelay;
}

void CFrameGate::Resume()
{
    InterlockedExchange(&m_rebase, 1);
}

void CFrameGate::RequestFrame()
{
    CAutoLock lock(&m_csStats);
    // With 10 samples offered, a request sets the limit to 11: the 11th is refused and the 12th
    // passes. A later request moves the limit for those still pending too.
    ++m_pendingFrames;
    // The device hands each frame down on its streaming thread right after taking it, and takes
    // the next one only once this gate has returned the last: the next sample offered may be on
    // its way from before the request and show the screen as it was then; the one after it was
    // taken later.
    m_staleUpTo = m_offered + 1;
}

void CFrameGate::StartWithPicture(CFrameGate* pPicture)
{
    CAutoLock lock(&m_csStats);
    m_pPicture = pPicture;
}

STDMETHODIMP CFrameGate::Run(REFERENCE_TIME tStart)
{
    {
        CAutoLock lock(&m_csStats);
        REFERENCE_TIME now = 0;
        // Kept from the first run, so a resume does not move it, and taken before the base class
        // switches to running, ahead of any sample Admit sees.
        if (!m_runClockKnown && m_pClock != NULL && SUCCEEDED(m_pClock->GetTime(&now)))
        {
            m_runClock = now;
            m_runClockKnown = true;
        }
    }
    return CTransformFilter::Run(tStart);
}

bool CFrameGate::ClockZero(REFERENCE_TIME* pTime)
{
    CAutoLock lock(&m_csStats);
    *pTime = m_clockZero;
    return m_clockKnown;
}

const WAVEFORMATEX* CFrameGate::PcmFormat()
{
    const CMediaType& type = m_pInput->CurrentMediaType();
    if (type.majortype != MEDIATYPE_Audio || type.formattype != FORMAT_WaveFormatEx ||
        type.cbFormat < sizeof(WAVEFORMATEX))
    {
        return NULL;
    }
    const WAVEFORMATEX* wfx = reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat);
    return wfx->wFormatTag == WAVE_FORMAT_PCM && wfx->nBlockAlign != 0 ? wfx : NULL;
}

long CFrameGate::PcmBytes(REFERENCE_TIME duration)
{
    const WAVEFORMATEX* wfx = PcmFormat();
    // At 44,100 blocks per second, 333,333 units of 100 ns give 1,469.99 blocks, cut to 1,469;
    // with 4 bytes a block that is 5,876 bytes. Cutting before multiplying keeps the channels
    // aligned.
    const LONGLONG blocks = wfx != NULL ? duration * wfx->nSamplesPerSec / 10000000 : 0;
    return wfx != NULL ? static_cast<long>(blocks * wfx->nBlockAlign) : 0;
}

void CFrameGate::EndStream()
{
    // The receive lock waits for a sample on its way down and keeps later ones out.
    CAutoLock receive(&m_csReceive);
    if (m_pOutput != NULL && m_pOutput->IsConnected())
    {
        EndOfStream();
    }
    m_ended = true;
}

void CFrameGate::EndStreamAt(REFERENCE_TIME clockTime)
{
    {
        CAutoLock receive(&m_csReceive);
        CAutoLock lock(&m_csStats);
        if (!m_ended && m_State == State_Running && m_policy == GatePolicy::Continuous && m_clockKnown &&
            m_pInput->IsConnected() && IsVideo())
        {
            // Every frame due before the stop that has not come is a dropped frame.
            const REFERENCE_TIME frameTime = FrameTime();
            const REFERENCE_TIME missing = clockTime - m_clockZero - m_recordedEnd;
            if (missing > 0)
            {
                // Rounded up, so a frame begun before the stop counts whole: 1,500,000 missing at
                // 666,666 a frame makes 3 frames, and the recorded end moves on by 1,999,998.
                const LONG frames = static_cast<LONG>((missing + frameTime - 1) / frameTime);
                m_dropped += frames;
                m_recordedEnd += frames * frameTime;
            }
        }
    }
    EndStream();
}

HRESULT CFrameGate::EndOfStream()
{
    if (m_ended)
    {
        return S_OK;
    }
    m_ended = true;
    return CTransformFilter::EndOfStream();
}

REFERENCE_TIME CFrameGate::RecordedLength()
{
    CAutoLock lock(&m_csStats);
    return m_recordedEnd;
}

HRESULT CFrameGate::StartStreaming()
{
    // The base class calls this when leaving the stopped state, not on a resume, so the counts and
    // the stream clock last through a pause. Policy, delay and the linked picture are kept.
    CAutoLock lock(&m_csStats);
    m_pendingFrames = 0;
    m_offered = 0;
    m_staleUpTo = 0;
    m_rebase = 1;
    m_captured = 0;
    m_dropped = 0;
    m_inputOffset = 0;
    m_streamEnd = 0;
    m_nextDue = 0;
    m_recordedEnd = 0;
    m_framesOut = 0;
    m_ended = false;
    m_clockKnown = false;
    m_runClockKnown = false;
    m_leadPending = true;
    m_lead = 0;
    m_skipBytes = 0;
    return S_OK;
}

bool CFrameGate::IsVideo()
{
    return m_pInput->CurrentMediaType().majortype == MEDIATYPE_Video;
}

REFERENCE_TIME CFrameGate::FrameTime()
{
    const CMediaType& type = m_pInput->CurrentMediaType();
    if (type.formattype == FORMAT_VideoInfo && type.cbFormat >= sizeof(VIDEOINFOHEADER))
    {
        const REFERENCE_TIME t = reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat)->AvgTimePerFrame;
        if (t > 0)
        {
            return t;
        }
    }
    // Also used for a frame time of zero or less, as Admit and EndStreamAt divide by the result.
    return kDefaultFrameTime;
}

HRESULT CFrameGate::CheckInputType(const CMediaType* mtIn)
{
    CheckPointer(mtIn, E_POINTER);
    if (*mtIn->Type() != MEDIATYPE_Video && *mtIn->Type() != MEDIATYPE_Audio)
    {
        return VFW_E_TYPE_NOT_ACCEPTED;
    }
    return mtIn->pbFormat != NULL ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CFrameGate::CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut)
{
    CheckPointer(mtIn, E_POINTER);
    CheckPointer(mtOut, E_POINTER);
    return *mtIn == *mtOut ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CFrameGate::GetMediaType(int iPosition, CMediaType* pMediaType)
{
    CheckPointer(pMediaType, E_POINTER);
    if (!m_pInput->IsConnected())
    {
        return E_UNEXPECTED;
    }
    if (iPosition < 0)
    {
        return E_INVALIDARG;
    }
    if (iPosition > 0)
    {
        return VFW_S_NO_MORE_ITEMS;
    }
    *pMediaType = m_pInput->CurrentMediaType();
    return S_OK;
}

HRESULT CFrameGate::DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pProp)
{
    CheckPointer(pAllocator, E_POINTER);
    CheckPointer(pProp, E_POINTER);
    const CMediaType& type = m_pInput->CurrentMediaType();
    long size = static_cast<long>(type.GetSampleSize());
    if (type.formattype == FORMAT_VideoInfo && type.cbFormat >= sizeof(VIDEOINFOHEADER))
    {
        const BITMAPINFOHEADER& header = reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat)->bmiHeader;
        // Rows are padded to 4 bytes: 321 pixels of 24 bits take 963 bytes and get 964. The larger
        // size is taken below because biSizeImage may be 0 for uncompressed pictures.
        const long stride = ((header.biWidth * header.biBitCount + 31) / 32) * 4;
        const long height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
        size = std::max<long>(size, std::max<long>(static_cast<long>(header.biSizeImage), stride * height));
    }
    else if (type.formattype == FORMAT_WaveFormatEx && type.cbFormat >= sizeof(WAVEFORMATEX))
    {
        size = std::max<long>(size,
                              static_cast<long>(reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat)->nAvgBytesPerSec));
    }
    return RequestAllocatorBuffers(pAllocator, pProp, std::max<long>(pProp->cBuffers, IsVideo() ? 3 : 8),
                                   std::max<long>(pProp->cbBuffer, std::max<long>(size, 65536)));
}

bool CFrameGate::Admit(REFERENCE_TIME start, REFERENCE_TIME stop)
{
    CAutoLock lock(&m_csStats);
    const bool video = IsVideo();
    const REFERENCE_TIME frameTime = video ? FrameTime() : 0;
    // Read and cleared in one step, so one sample after a start or resume sets the offset and a
    // Resume from another thread is not lost.
    const bool rebased = InterlockedExchange(&m_rebase, 0) != 0;
    if (rebased)
    {
        // If the stream stopped at 5,000,000 and the device resumes at 9,000,000, the offset
        // becomes 4,000,000 and the sample lands on 5,000,000 again.
        m_inputOffset = start - m_streamEnd;
    }
    const REFERENCE_TIME streamStart = start - m_inputOffset;
    const REFERENCE_TIME streamStop = std::max(stop - m_inputOffset, streamStart);
    const GatePolicy policy = video ? m_policy : GatePolicy::Continuous;
    REFERENCE_TIME now = 0;
    if (video && policy == GatePolicy::Continuous && m_pClock != NULL && SUCCEEDED(m_pClock->GetTime(&now)))
    {
        // Late delivery pushes this difference up, so the smallest one is nearest the truth; after
        // a pause the old value no longer applies and is replaced.
        m_clockZero = rebased || !m_clockKnown ? now - streamStart : std::min(m_clockZero, now - streamStart);
        m_clockKnown = true;
    }
    if (!video && m_leadPending)
    {
        // The first sound comes long after the picture's first frame (the sound server starts
        // late), so the picture's start is known by then; where it is not, nothing is left out.
        m_leadPending = false;
        REFERENCE_TIME pictureZero = 0;
        // Takes the picture's lock while this gate's is held. The video path asks no other gate,
        // so the two cannot wait for each other.
        if (m_pPicture != NULL && m_runClockKnown && PcmFormat() != NULL && m_pPicture->ClockZero(&pictureZero))
        {
            m_lead = std::max<REFERENCE_TIME>(pictureZero - m_runClock, 0);
        }
    }
    switch (policy)
    {
    case GatePolicy::Continuous:
        // Gaps under half a frame pass as jitter. At 400,000 a frame, a gap of 900,000 counts as 2
        // dropped frames and one of 150,000 as none.
        if (video && streamStart - m_streamEnd >= frameTime / 2)
        {
            m_dropped += static_cast<LONG>((streamStart - m_streamEnd + frameTime / 2) / frameTime);
        }
        if (m_lead > 0 && streamStop <= m_lead)
        {
            // The stream clock runs on over refused samples too; otherwise a later resume would be
            // joined to the wrong time.
            m_streamEnd = streamStop;
            return false;
        }
        // A sample across the picture's start loses its front: with a lead of 3,000,000, one from
        // 2,900,000 to 3,100,000 drops 100,000 worth of bytes and goes out as 0 to 100,000.
        m_skipBytes = streamStart < m_lead ? PcmBytes(m_lead - streamStart) : 0;
        m_outStart = std::max(streamStart, m_lead) - m_lead;
        m_outStop = streamStop - m_lead;
        break;
    case GatePolicy::TimeDelay:
        if (streamStart < m_nextDue)
        {
            m_streamEnd = streamStop;
            return false;
        }
        // Counted from the due time, so lateness does not add up: with a delay of 10,000,000, a
        // frame at 10,300,000 makes 20,000,000 the next. If the next frame comes at 35,000,000,
        // counting restarts from it, at 45,000,000.
        m_nextDue += m_frameDelay > 0 ? m_frameDelay : frameTime;
        if (m_nextDue <= streamStart)
        {
            m_nextDue = streamStart + (m_frameDelay > 0 ? m_frameDelay : frameTime);
        }
        break;
    case GatePolicy::Manual:
        ++m_offered;
        if (m_pendingFrames <= 0 || m_offered <= m_staleUpTo)
        {
            m_streamEnd = streamStop;
            return false;
        }
        --m_pendingFrames;
        break;
    }
    if (policy != GatePolicy::Continuous)
    {
        // At 400,000 a frame, the third frame passed gets 800,000 to 1,200,000, however much time
        // lay between the frames.
        m_outStart = m_framesOut * frameTime;
        m_outStop = m_outStart + frameTime;
        ++m_framesOut;
    }
    m_streamEnd = streamStop;
    m_recordedEnd = m_outStop;
    ++m_captured;
    return true;
}

HRESULT CFrameGate::Receive(IMediaSample* pSample)
{
    CheckPointer(pSample, E_POINTER);
    // Samples a live device delivers while the graph pauses (before the capture starts or
    // while it is paused) are not recorded.
    if (m_State != State_Running || m_ended)
    {
        // S_OK, because S_FALSE or an error would tell the device to stop sending.
        return S_OK;
    }
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    const HRESULT hrTime = pSample->GetTime(&start, &stop);
    if (FAILED(hrTime))
    {
        CAutoLock lock(&m_csStats);
        // A sample without times follows straight on; the offset is added because Admit takes it
        // off again.
        start = m_streamEnd + m_inputOffset;
        stop = start + (IsVideo() ? FrameTime() : 0);
    }
    else if (hrTime == VFW_S_NO_STOP_TIME)
    {
        stop = start;
    }
    if (!Admit(start, stop))
    {
        return S_OK;
    }
    return CTransformFilter::Receive(pSample);
}

HRESULT CFrameGate::Transform(IMediaSample* pIn, IMediaSample* pOut)
{
    BYTE* pSource = NULL;
    BYTE* pTarget = NULL;
    HRESULT hr = TransformBuffers(pIn, pOut, &pSource, &pTarget);
    if (FAILED(hr))
    {
        return hr;
    }
    const long skip = std::min<long>(m_skipBytes, pIn->GetActualDataLength());
    const long length = pIn->GetActualDataLength() - skip;
    if (length > pOut->GetSize())
    {
        return E_UNEXPECTED;
    }
    CopyMemory(pTarget, pSource + skip, length);
    pOut->SetActualDataLength(length);
    REFERENCE_TIME start = m_outStart;
    REFERENCE_TIME stop = m_outStop;
    pOut->SetTime(&start, &stop);
    pOut->SetMediaTime(NULL, NULL);
    pOut->SetDiscontinuity(FALSE);
    pOut->SetPreroll(FALSE);
    // IsSyncPoint answers S_FALSE for no, which SUCCEEDED would take for yes.
    pOut->SetSyncPoint(pIn->IsSyncPoint() == S_OK);
    return S_OK;
}
