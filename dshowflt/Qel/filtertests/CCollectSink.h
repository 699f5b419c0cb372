// Test sink (a renderer): keeps every audio sample it receives with its times and flags and
// the type it was connected with, signals end of stream with EC_COMPLETE and passes seeking
// upstream.
#pragma once

#include <streams.h>

#include <vector>

struct CollectedSample {
    REFERENCE_TIME start;
    REFERENCE_TIME stop;
    bool discontinuity;
    bool sync;
    std::vector<BYTE> data;
};

class CCollectSinkInputPin;

class CCollectSink : public CBaseFilter, public IAMFilterMiscFlags {
public:
    static CCollectSink *Create();
    ~CCollectSink() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void **ppv) override;

    int GetPinCount() override { return 1; }
    CBasePin *GetPin(int n) override;
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }

    IPin *InputPin() { return GetPin(0); }
    std::vector<CollectedSample> Samples();
    // The concatenated data of every sample.
    std::vector<BYTE> Data();
    LONG EndOfStreamCount() const { return m_endOfStreams; }

private:
    friend class CCollectSinkInputPin;
    explicit CCollectSink(HRESULT *phr);

    CCritSec m_csFilter;
    CCritSec m_csSamples;
    CCollectSinkInputPin *m_pInput;
    LPUNKNOWN m_pPosition;
    std::vector<CollectedSample> m_samples;
    volatile LONG m_endOfStreams;
};
