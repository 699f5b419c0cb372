// A source pin that can be positioned: it answers IMediaSeeking in media time for a stream of a
// known duration, and a new start position given while the filter is paused or running
// flushes what was delivered and starts the worker again there. Each play loop begins with a
// new segment (start, stop, rate) downstream; the derived pin positions itself at the segment's
// start and times its samples from it (SampleTime). A rate takes effect at the next start.
#pragma once

#include <streams.h>

#include <cstdint>

class CSeekingSourceStream : public CSourceStream, public IMediaSeeking
{
public:
    CSeekingSourceStream(LPCTSTR pObjectName, HRESULT* phr, CSource* pFilter, LPCWSTR pName, REFERENCE_TIME duration);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IMediaSeeking
    STDMETHODIMP GetCapabilities(DWORD* pCapabilities) override;
    STDMETHODIMP CheckCapabilities(DWORD* pCapabilities) override;
    STDMETHODIMP IsFormatSupported(const GUID* pFormat) override;
    STDMETHODIMP QueryPreferredFormat(GUID* pFormat) override;
    STDMETHODIMP GetTimeFormat(GUID* pFormat) override;
    STDMETHODIMP IsUsingTimeFormat(const GUID* pFormat) override;
    STDMETHODIMP SetTimeFormat(const GUID* pFormat) override;
    STDMETHODIMP GetDuration(LONGLONG* pDuration) override;
    STDMETHODIMP GetStopPosition(LONGLONG* pStop) override;
    STDMETHODIMP GetCurrentPosition(LONGLONG* pCurrent) override;
    STDMETHODIMP ConvertTimeFormat(LONGLONG* pTarget, const GUID* pTargetFormat, LONGLONG Source,
                                   const GUID* pSourceFormat) override;
    STDMETHODIMP SetPositions(LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG* pStop, DWORD dwStopFlags) override;
    STDMETHODIMP GetPositions(LONGLONG* pCurrent, LONGLONG* pStop) override;
    STDMETHODIMP GetAvailable(LONGLONG* pEarliest, LONGLONG* pLatest) override;
    STDMETHODIMP SetRate(double dRate) override;
    STDMETHODIMP GetRate(double* pdRate) override;
    STDMETHODIMP GetPreroll(LONGLONG* pllPreroll) override;

protected:
    // On the worker, before the first sample of a play loop: position at `start` (media time).
    virtual void SeekTo(REFERENCE_TIME start) = 0;
    HRESULT OnThreadStartPlay() override;

    // A media time as the sample time of the current segment; false once it is at or past the
    // segment's stop (the stream then ends).
    bool SampleTime(REFERENCE_TIME mediaTime, REFERENCE_TIME& sampleTime) const;
    // Asks for at least four buffers of at least `largest` bytes (more where the peer asked for
    // more); E_FAIL when the allocator grants smaller ones.
    static HRESULT RequestSampleBuffers(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pRequest, uint32_t largest);
    // The buffer of a sample that must take `size` bytes: VFW_E_BUFFER_OVERFLOW when it is smaller.
    static HRESULT SampleBuffer(IMediaSample* pSample, uint32_t size, BYTE** ppData);
    // Marks a sample filled with `size` bytes that cover the media times from start to stop:
    // its length, its sample times, and whether it is a key, opens a segment or is preroll.
    // S_FALSE once the start is at or past the segment's stop (the stream ends there).
    HRESULT StampSample(IMediaSample* pSample, uint32_t size, REFERENCE_TIME mediaStart, REFERENCE_TIME mediaStop,
                        bool key, bool discontinuity, bool preroll) const;
    REFERENCE_TIME SegmentStart() const { return m_segmentStart; }

private:
    // Flushes what was delivered and starts the worker again at the current start.
    HRESULT Restart();

    const REFERENCE_TIME m_duration;
    // Guards the positions below against the worker.
    mutable CCritSec m_positionLock;
    REFERENCE_TIME m_start;
    REFERENCE_TIME m_stop;
    double m_rate;
    // The segment the worker plays (read on the worker only).
    REFERENCE_TIME m_segmentStart;
    REFERENCE_TIME m_segmentStop;
    double m_segmentRate;
};
