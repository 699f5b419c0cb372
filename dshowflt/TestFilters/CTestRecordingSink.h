// Test sink (a renderer): one input pin (CTestRecordingPin) taking the media type the test
// names, keeping a copy of every sample it receives with its flags and times and the type it
// was connected with, and sending EC_COMPLETE at end of stream. Seeking asked of it goes
// upstream, as a renderer's does.
#pragma once

#include <streams.h>

#include <vector>

#include "TestSample.h"

// The samples as the sink hands them out.
using RecordedSample = TestSample;

class CTestRecordingPin;

class CTestRecordingSink : public CBaseFilter, public IAMFilterMiscFlags {
public:
    // A sink taking the major type and subtype given (GUID_NULL: any), with one reference for
    // the caller, or NULL.
    static CTestRecordingSink *Create(const GUID &majortype = GUID_NULL, const GUID &subtype = GUID_NULL);
    ~CTestRecordingSink() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void **ppv) override;
    int GetPinCount() override { return 1; }
    CBasePin *GetPin(int n) override;
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }

    IBaseFilter *Filter() { return this; }
    std::vector<TestSample> Samples();
    CMediaType ConnectedType();
    LONG EndOfStreamCount() const { return m_endOfStreams; }

private:
    friend class CTestRecordingPin;
    CTestRecordingSink(const GUID &majortype, const GUID &subtype, HRESULT *phr);

    CCritSec m_csFilter;
    CCritSec m_csSamples;
    const GUID m_majortype;
    const GUID m_subtype;
    CTestRecordingPin *m_pPin;
    LPUNKNOWN m_pPosition;
    std::vector<TestSample> m_samples;
    volatile LONG m_endOfStreams;
};
