// Test source: delivers a list of buffers of one media type, buffer i stamped i x duration.
// The pin seeks (IMediaSeeking, media time): a seek to t starts at buffer t / duration plus a
// lead the test sets (a splitter landing on a later key frame), marked as a discontinuity.
#pragma once

#include <streams.h>

#include <vector>

class CBufferSourceStream;

class CBufferSource : public CSource {
public:
    static CBufferSource *Create();

    void SetStream(const CMediaType &mt, const std::vector<std::vector<BYTE>> &buffers, REFERENCE_TIME duration);
    void SetSeekLead(LONG buffers) { m_seekLead = buffers; }
    LONGLONG LastSeekPosition() const { return m_lastSeek; }
    IPin *OutputPin() { return GetPin(0); }

private:
    friend class CBufferSourceStream;
    CBufferSource(HRESULT *phr);

    CMediaType m_mt;
    std::vector<std::vector<BYTE>> m_buffers;
    REFERENCE_TIME m_duration;
    volatile LONG m_seekLead;
    volatile LONGLONG m_lastSeek;
};

class CBufferSourceStream : public CSourceStream, public IMediaSeeking {
public:
    CBufferSourceStream(HRESULT *phr, CBufferSource *pParent);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void **ppv) override;

    HRESULT GetMediaType(CMediaType *pmt) override;
    HRESULT DecideBufferSize(IMemAllocator *pAlloc, ALLOCATOR_PROPERTIES *pRequest) override;
    HRESULT FillBuffer(IMediaSample *pSample) override;
    HRESULT OnThreadCreate() override;

    STDMETHODIMP GetCapabilities(DWORD *pCapabilities) override;
    STDMETHODIMP CheckCapabilities(DWORD *pCapabilities) override;
    STDMETHODIMP IsFormatSupported(const GUID *pFormat) override;
    STDMETHODIMP QueryPreferredFormat(GUID *pFormat) override;
    STDMETHODIMP GetTimeFormat(GUID *pFormat) override;
    STDMETHODIMP IsUsingTimeFormat(const GUID *pFormat) override;
    STDMETHODIMP SetTimeFormat(const GUID *pFormat) override;
    STDMETHODIMP GetDuration(LONGLONG *pDuration) override;
    STDMETHODIMP GetStopPosition(LONGLONG *pStop) override;
    STDMETHODIMP GetCurrentPosition(LONGLONG *pCurrent) override;
    STDMETHODIMP ConvertTimeFormat(LONGLONG *pTarget, const GUID *pTargetFormat, LONGLONG Source,
                                   const GUID *pSourceFormat) override;
    STDMETHODIMP SetPositions(LONGLONG *pCurrent, DWORD dwCurrentFlags, LONGLONG *pStop, DWORD dwStopFlags) override;
    STDMETHODIMP GetPositions(LONGLONG *pCurrent, LONGLONG *pStop) override;
    STDMETHODIMP GetAvailable(LONGLONG *pEarliest, LONGLONG *pLatest) override;
    STDMETHODIMP SetRate(double dRate) override;
    STDMETHODIMP GetRate(double *pdRate) override;
    STDMETHODIMP GetPreroll(LONGLONG *pllPreroll) override;

private:
    CBufferSource *m_pSource;
    CCritSec m_csPosition;
    size_t m_next;
    size_t m_start;
    bool m_discontinuity;
};
