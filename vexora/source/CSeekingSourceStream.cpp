/*
 * Serves IMediaSeeking from three positions (start, stop, rate) that callers change under
 * m_positionLock, and plays from a private copy of them. SetPositions clamps and stores the new
 * values, then Restart flushes downstream and cycles the worker. The worker enters
 * OnThreadStartPlay, which copies the positions into the segment fields, seeks the derived pin and
 * announces the segment. From then on SampleTime and StampSample use that copy alone and take no
 * lock. RequestSampleBuffers and SampleBuffer check that a sample's buffer can hold its data.
 */
#include "CSeekingSourceStream.h"

#include <algorithm>

namespace {

const DWORD kCapabilities = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanSeekForwards | AM_SEEKING_CanSeekBackwards |
                            AM_SEEKING_CanGetCurrentPos | AM_SEEKING_CanGetStopPos | AM_SEEKING_CanGetDuration;

// The new value of a position under its positioning flags.
REFERENCE_TIME Positioned(REFERENCE_TIME current, const LONGLONG* pValue, DWORD flags)
{
    switch (flags & AM_SEEKING_PositioningBitsMask)
    {
    case AM_SEEKING_AbsolutePositioning:
        return *pValue;
    case AM_SEEKING_RelativePositioning:
    case AM_SEEKING_IncrementalPositioning:
        return current + *pValue;
    default:
        return current;
    }
}

} // namespace

// The segment fields start out as the whole stream at rate 1, so SampleTime never divides by an
// unset rate, even before the first play loop.
CSeekingSourceStream::CSeekingSourceStream(LPCTSTR pObjectName, HRESULT* phr, CSource* pFilter, LPCWSTR pName,
                                           REFERENCE_TIME duration)
    : CSourceStream(pObjectName, phr, pFilter, pName), m_duration(duration), m_start(0), m_stop(duration), m_rate(1.0),
      m_segmentStart(0), m_segmentStop(duration), m_segmentRate(1.0)
{
}

STDMETHODIMP CSeekingSourceStream::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IMediaSeeking)
    {
        return GetInterface(static_cast<IMediaSeeking*>(this), ppv);
    }
    return CSourceStream::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CSeekingSourceStream::GetCapabilities(DWORD* pCapabilities)
{
    CheckPointer(pCapabilities, E_POINTER);
    *pCapabilities = kCapabilities;
    return S_OK;
}

STDMETHODIMP CSeekingSourceStream::CheckCapabilities(DWORD* pCapabilities)
{
    CheckPointer(pCapabilities, E_POINTER);
    // The reply is the supported subset of what was asked: S_OK if nothing was dropped, S_FALSE if
    // only some flags remain, E_FAIL if none do. Asking for nothing yields S_OK.
    const DWORD asked = *pCapabilities;
    *pCapabilities &= kCapabilities;
    if (*pCapabilities == asked)
    {
        return S_OK;
    }
    return *pCapabilities != 0 ? S_FALSE : E_FAIL;
}

STDMETHODIMP CSeekingSourceStream::IsFormatSupported(const GUID* pFormat)
{
    CheckPointer(pFormat, E_POINTER);
    return *pFormat == TIME_FORMAT_MEDIA_TIME ? S_OK : S_FALSE;
}

STDMETHODIMP CSeekingSourceStream::QueryPreferredFormat(GUID* pFormat)
{
    CheckPointer(pFormat, E_POINTER);
    *pFormat = TIME_FORMAT_MEDIA_TIME;
    return S_OK;
}

STDMETHODIMP CSeekingSourceStream::GetTimeFormat(GUID* pFormat)
{
    return QueryPreferredFormat(pFormat);
}

STDMETHODIMP CSeekingSourceStream::IsUsingTimeFormat(const GUID* pFormat)
{
    return IsFormatSupported(pFormat);
}

STDMETHODIMP CSeekingSourceStream::SetTimeFormat(const GUID* pFormat)
{
    CheckPointer(pFormat, E_POINTER);
    return *pFormat == TIME_FORMAT_MEDIA_TIME ? S_OK : E_INVALIDARG;
}

STDMETHODIMP CSeekingSourceStream::GetDuration(LONGLONG* pDuration)
{
    // No lock is needed here, because the duration is fixed at construction.
    CheckPointer(pDuration, E_POINTER);
    *pDuration = m_duration;
    return S_OK;
}

STDMETHODIMP CSeekingSourceStream::GetStopPosition(LONGLONG* pStop)
{
    CheckPointer(pStop, E_POINTER);
    CAutoLock lock(&m_positionLock);
    *pStop = m_stop;
    return S_OK;
}

STDMETHODIMP CSeekingSourceStream::GetCurrentPosition(LONGLONG* pCurrent)
{
    CheckPointer(pCurrent, E_POINTER);
    // This is the last start position set, not how far the worker has delivered; playing does not
    // advance it.
    CAutoLock lock(&m_positionLock);
    *pCurrent = m_start;
    return S_OK;
}

STDMETHODIMP CSeekingSourceStream::ConvertTimeFormat(LONGLONG* pTarget, const GUID* pTargetFormat, LONGLONG Source,
                                                     const GUID* pSourceFormat)
{
    CheckPointer(pTarget, E_POINTER);
    // A null format stands for the current one, which is always media time here, so every accepted
    // conversion is a plain copy.
    const bool targetTime = pTargetFormat == NULL || *pTargetFormat == TIME_FORMAT_MEDIA_TIME;
    const bool sourceTime = pSourceFormat == NULL || *pSourceFormat == TIME_FORMAT_MEDIA_TIME;
    if (!targetTime || !sourceTime)
    {
        return E_INVALIDARG;
    }
    *pTarget = Source;
    return S_OK;
}

STDMETHODIMP CSeekingSourceStream::SetPositions(LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG* pStop,
                                                DWORD dwStopFlags)
{
    const bool moveStart = (dwCurrentFlags & AM_SEEKING_PositioningBitsMask) != AM_SEEKING_NoPositioning;
    const bool moveStop = (dwStopFlags & AM_SEEKING_PositioningBitsMask) != AM_SEEKING_NoPositioning;
    // Both pointers are checked before either position changes, so a call refused here leaves
    // start and stop as they were.
    if ((moveStart && pCurrent == NULL) || (moveStop && pStop == NULL))
    {
        return E_POINTER;
    }
    {
        CAutoLock lock(&m_positionLock);
        if (moveStart)
        {
            // Clamped to the stream: with a duration of 100, a start of 90 moved by a relative 20
            // gives 110 and is stored as 100; moved by -95 it is stored as 0.
            m_start = std::min(std::max<REFERENCE_TIME>(Positioned(m_start, pCurrent, dwCurrentFlags), 0), m_duration);
        }
        if (moveStop)
        {
            m_stop = std::min(std::max<REFERENCE_TIME>(Positioned(m_stop, pStop, dwStopFlags), 0), m_duration);
        }
        // Written back only after the move, so the caller receives the clamped absolute position
        // in place of the offset it passed in.
        if ((dwCurrentFlags & AM_SEEKING_ReturnTime) != 0 && pCurrent != NULL)
        {
            *pCurrent = m_start;
        }
        if ((dwStopFlags & AM_SEEKING_ReturnTime) != 0 && pStop != NULL)
        {
            *pStop = m_stop;
        }
    }
    // Must run after the position lock is released: Restart waits for the worker, which may itself
    // be waiting for that lock in OnThreadStartPlay. Moving only the stop does not restart; a
    // running worker keeps its segment's stop until its next start.
    return moveStart ? Restart() : S_OK;
}

STDMETHODIMP CSeekingSourceStream::GetPositions(LONGLONG* pCurrent, LONGLONG* pStop)
{
    CAutoLock lock(&m_positionLock);
    if (pCurrent != NULL)
    {
        *pCurrent = m_start;
    }
    if (pStop != NULL)
    {
        *pStop = m_stop;
    }
    return S_OK;
}

STDMETHODIMP CSeekingSourceStream::GetAvailable(LONGLONG* pEarliest, LONGLONG* pLatest)
{
    if (pEarliest != NULL)
    {
        *pEarliest = 0;
    }
    if (pLatest != NULL)
    {
        *pLatest = m_duration;
    }
    return S_OK;
}

STDMETHODIMP CSeekingSourceStream::SetRate(double dRate)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative rates;
    // SampleTime divides by this value.
    if (!(dRate > 0.0))
    {
        return E_INVALIDARG;
    }
    CAutoLock lock(&m_positionLock);
    m_rate = dRate;
    return S_OK;
}

STDMETHODIMP CSeekingSourceStream::GetRate(double* pdRate)
{
    CheckPointer(pdRate, E_POINTER);
    CAutoLock lock(&m_positionLock);
    *pdRate = m_rate;
    return S_OK;
}

STDMETHODIMP CSeekingSourceStream::GetPreroll(LONGLONG* pllPreroll)
{
    CheckPointer(pllPreroll, E_POINTER);
    *pllPreroll = 0;
    return S_OK;
}

HRESULT CSeekingSourceStream::OnThreadStartPlay()
{
    {
        // One lock for all three copies, so a segment never mixes an old start with a new stop or
        // rate. It is released before the seek and the delivery, which may take long.
        CAutoLock lock(&m_positionLock);
        m_segmentStart = m_start;
        m_segmentStop = m_stop;
        m_segmentRate = m_rate;
    }
    SeekTo(m_segmentStart);
    return DeliverNewSegment(m_segmentStart, m_segmentStop, m_segmentRate);
}

bool CSeekingSourceStream::SampleTime(REFERENCE_TIME mediaTime, REFERENCE_TIME& sampleTime) const
{
    // With a segment start of 20,000,000 and rate 2.0, media time 50,000,000 becomes sample time
    // 15,000,000. The result is set even when the function returns false.
    sampleTime = static_cast<REFERENCE_TIME>((mediaTime - m_segmentStart) / m_segmentRate);
    return mediaTime < m_segmentStop;
}

HRESULT CSeekingSourceStream::RequestSampleBuffers(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pRequest,
                                                   uint32_t largest)
{
    // The peer's own request is only ever raised, never lowered; an alignment left at zero becomes
    // 1.
    pRequest->cBuffers = std::max<long>(pRequest->cBuffers, 4);
    pRequest->cbBuffer = std::max<long>(pRequest->cbBuffer, static_cast<long>(largest));
    pRequest->cbAlign = std::max<long>(pRequest->cbAlign, 1);
    ALLOCATOR_PROPERTIES actual = {};
    const HRESULT hr = pAlloc->SetProperties(pRequest, &actual);
    if (FAILED(hr))
    {
        return hr;
    }
    // An allocator may succeed yet grant less than requested, so the granted size decides.
    return actual.cbBuffer < static_cast<long>(largest) ? E_FAIL : S_OK;
}

HRESULT CSeekingSourceStream::SampleBuffer(IMediaSample* pSample, uint32_t size, BYTE** ppData)
{
    const HRESULT hr = pSample->GetPointer(ppData);
    if (FAILED(hr))
    {
        return hr;
    }
    return static_cast<uint32_t>(pSample->GetSize()) < size ? VFW_E_BUFFER_OVERFLOW : S_OK;
}

HRESULT CSeekingSourceStream::StampSample(IMediaSample* pSample, uint32_t size, REFERENCE_TIME mediaStart,
                                          REFERENCE_TIME mediaStop, bool key, bool discontinuity, bool preroll) const
{
    HRESULT hr = pSample->SetActualDataLength(static_cast<long>(size));
    if (FAILED(hr))
    {
        return hr;
    }
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    if (!SampleTime(mediaStart, start))
    {
        return S_FALSE;
    }
    // The result is ignored on purpose: a sample that begins before the segment's stop and ends
    // past it is still delivered, with its full end time.
    SampleTime(mediaStop, stop);
    hr = pSample->SetTime(&start, &stop);
    if (FAILED(hr))
    {
        return hr;
    }
    hr = pSample->SetSyncPoint(key ? TRUE : FALSE);
    if (FAILED(hr))
    {
        return hr;
    }
    hr = pSample->SetDiscontinuity(discontinuity ? TRUE : FALSE);
    if (FAILED(hr))
    {
        return hr;
    }
    hr = pSample->SetPreroll(preroll ? TRUE : FALSE);
    // Other success codes are folded into S_OK, so S_FALSE from this method means only that the
    // segment has ended.
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CSeekingSourceStream::Restart()
{
    // Serialised with the filter's state changes, which start and end the worker.
    CAutoLock stateLock(m_pFilter->pStateLock());
    // Without a worker there is nothing to flush; the stored start is picked up when the next play
    // loop begins.
    if (!ThreadExists())
    {
        return S_OK;
    }
    // The flush frees a worker that waits on a full downstream; it then leaves its loop.
    HRESULT hr = DeliverBeginFlush();
    if (FAILED(hr))
    {
        return hr;
    }
    hr = Stop();
    // Sent even when Stop failed, since downstream refuses samples until the flush ends.
    const HRESULT hrEnd = DeliverEndFlush();
    if (FAILED(hr))
    {
        return hr;
    }
    if (FAILED(hrEnd))
    {
        return hrEnd;
    }
    // This is the worker command inherited from CSourceStream, not a filter state change: it sends
    // the waiting thread into a new play loop, which reads the new start.
    return Pause();
}
