// Test sink (a renderer): takes one media subtype, records the bytes and the
// sync-point flag of every sample, and ends the stream with EC_COMPLETE.
#pragma once

#include <streams.h>

#include "CScrTestSource.h"

#include <vector>

class CScrTestSinkInputPin;

class CScrTestSink : public CBaseFilter, public IAMFilterMiscFlags
{
public:
    // The caller holds one reference; Release deletes it.
    static CScrTestSink* Create(const GUID& subtype);
    ~CScrTestSink() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override;
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }

    std::vector<ScrTestSample> Samples();
    // The media type the input was connected with.
    CMediaType ConnectionType();

private:
    friend class CScrTestSinkInputPin;
    CScrTestSink(const GUID& subtype, HRESULT* phr);

    CCritSec m_csFilter;
    CCritSec m_csSamples;
    GUID m_subtype;
    CScrTestSinkInputPin* m_pInput;
    std::vector<ScrTestSample> m_samples;
};
