// Test renderer: takes any type on one input pin, keeps a copy of every sample and sends
// EC_COMPLETE at end of stream.
#pragma once

#include <streams.h>

#include <vector>

struct RecordedSample {
    std::vector<BYTE> data;
    bool sync;
    REFERENCE_TIME start;
    REFERENCE_TIME stop;
};

class CTestRecordingSink : public CBaseFilter, public IAMFilterMiscFlags {
public:
    // The sink, with one reference for the caller.
    static CTestRecordingSink *Create();
    ~CTestRecordingSink() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void **ppv) override;
    int GetPinCount() override { return 1; }
    CBasePin *GetPin(int n) override;
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }

    IBaseFilter *Filter() { return this; }
    std::vector<RecordedSample> Samples();
    CMediaType ConnectedType();

private:
    friend class CTestRecordingPin;
    CTestRecordingSink();

    CCritSec m_csFilter;
    CCritSec m_csSamples;
    CBaseInputPin *m_pPin;
    std::vector<RecordedSample> m_samples;
};
