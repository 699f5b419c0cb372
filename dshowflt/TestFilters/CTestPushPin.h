// The output pin of a CTestPushSource: delivers the plan's samples from its streaming thread
// and, for a seekable plan, answers IMediaSeeking in media time; a seek while streaming
// flushes downstream and restarts the stream at the new sample.
#pragma once

#include <streams.h>

#include "CTestMediaSeeking.h"

class CTestPushSource;
struct TestStreamPlan;

class CTestPushPin : public CSourceStream, public CTestMediaSeeking
{
public:
    // The pin of the source's plan `index`.
    CTestPushPin(HRESULT* phr, CTestPushSource* pSource, size_t index, LPCWSTR name);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT GetMediaType(CMediaType* pmt) override;
    HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pRequest) override;
    HRESULT OnThreadCreate() override;
    HRESULT OnThreadStartPlay() override;
    HRESULT FillBuffer(IMediaSample* pSample) override;

    // IMediaSeeking: the stream's span and the seek.
    STDMETHODIMP GetDuration(LONGLONG* pDuration) override;
    STDMETHODIMP GetCurrentPosition(LONGLONG* pCurrent) override;
    STDMETHODIMP SetPositions(LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG* pStop, DWORD dwStopFlags) override;

private:
    const TestStreamPlan& Plan() const;
    // The first sample that ends after `time`.
    int SampleAt(REFERENCE_TIME time) const;
    // For a real-time plan: waits until the next sample's time has come.
    void WaitForSampleTime();

    CTestPushSource* m_pSource;
    const size_t m_index;
    CCritSec m_csPosition;
    int m_next;
    int m_start;
    bool m_discontinuity;
    // When the stream (re)started, and its first sample.
    ULONGLONG m_playStartMs;
    int m_playFirst;
};
