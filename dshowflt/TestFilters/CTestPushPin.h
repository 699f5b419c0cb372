// The output pin of a CTestPushSource: delivers the plan's samples from its streaming thread
// and, for a seekable plan, answers IMediaSeeking in media time; a seek while streaming
// flushes downstream and restarts the stream at the new sample.
#pragma once

#include <streams.h>

class CTestPushSource;

class CTestPushPin : public CSourceStream, public IMediaSeeking {
public:
    CTestPushPin(HRESULT *phr, CTestPushSource *pSource);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void **ppv) override;

    HRESULT GetMediaType(CMediaType *pmt) override;
    HRESULT DecideBufferSize(IMemAllocator *pAlloc, ALLOCATOR_PROPERTIES *pRequest) override;
    HRESULT OnThreadCreate() override;
    HRESULT FillBuffer(IMediaSample *pSample) override;

    // IMediaSeeking: media time only.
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
    // The first sample that ends after `time`.
    int SampleAt(REFERENCE_TIME time) const;

    CTestPushSource *m_pSource;
    CCritSec m_csPosition;
    int m_next;
    int m_start;
    bool m_discontinuity;
};
