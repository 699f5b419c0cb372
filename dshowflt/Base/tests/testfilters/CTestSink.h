// Test sink (a renderer): records every sample it receives, signals end of stream with
// EC_COMPLETE, counts flushes and new segments, and passes seeking upstream. In blocking
// mode Receive holds each sample until a flush or a stop releases it, as a renderer waiting
// for its presentation time does.
#pragma once

#include <streams.h>

#include <vector>

struct TestSampleRecord {
    LONG frame;
    REFERENCE_TIME start;
    REFERENCE_TIME stop;
    bool sync;
    bool discontinuity;
};

class CTestSinkInputPin;

class CTestSink : public CBaseFilter, public IAMFilterMiscFlags {
public:
    static CUnknown *CALLBACK CreateInstance(LPUNKNOWN pUnk, HRESULT *phr);
    ~CTestSink() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void **ppv) override;

    int GetPinCount() override { return 1; }
    CBasePin *GetPin(int n) override;

    // IAMFilterMiscFlags
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }

    // Test observations.
    std::vector<TestSampleRecord> Samples();
    void ClearSamples();
    void SetBlocking(bool blocking);
    // Waits until a sample is held in Receive (blocking mode).
    bool WaitForBlockedSample(DWORD ms) { return m_sampleHeld.Wait(ms); }
    LONG FlushCount() const { return m_flushes; }
    LONG EndOfStreamCount() const { return m_endOfStreams; }

private:
    friend class CTestSinkInputPin;
    CTestSink(LPUNKNOWN pUnk, HRESULT *phr);

    CCritSec m_csFilter;
    CCritSec m_csSamples;
    CTestSinkInputPin *m_pInput;
    LPUNKNOWN m_pPosition;
    std::vector<TestSampleRecord> m_samples;
    volatile bool m_blocking;
    CAMEvent m_release;
    CAMEvent m_sampleHeld;
    volatile LONG m_flushes;
    volatile LONG m_endOfStreams;
};
