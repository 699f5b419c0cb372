// Test sink (a renderer): one input pin (CTestRecordingPin) taking the media type the test
// names, keeping a copy of every sample it receives with its flags and times and the type it
// was connected with, and sending EC_COMPLETE at end of stream. Seeking asked of it goes
// upstream, as a renderer's does. In holding mode Receive keeps each sample until a flush or a
// stop releases it, as a renderer waiting for its presentation time does.
#pragma once

#include <streams.h>

#include <vector>

#include "TestSample.h"

// The samples as the sink hands them out.
using RecordedSample = TestSample;

class CTestRecordingPin;

class CTestRecordingSink : public CBaseFilter, public IAMFilterMiscFlags
{
public:
    // A sink taking the major type and subtype given (GUID_NULL: any), with one reference for
    // the caller, or NULL.
    static CTestRecordingSink* Create(const GUID& majortype = GUID_NULL, const GUID& subtype = GUID_NULL);
    ~CTestRecordingSink() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override;
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }

    IBaseFilter* Filter() { return this; }
    std::vector<TestSample> Samples();
    void ClearSamples();
    CMediaType ConnectedType();
    LONG EndOfStreamCount() const { return m_endOfStreams; }
    LONG FlushCount() const { return m_flushes; }

    void SetBlocking(bool blocking);
    // Waits until a sample is held in Receive (holding mode).
    bool WaitForBlockedSample(DWORD ms) { return m_sampleHeld.Wait(ms) != FALSE; }

protected:
    // A sink of its own class, made as a COM object (pUnk: the outer unknown).
    CTestRecordingSink(LPUNKNOWN pUnk, REFCLSID clsid, const GUID& majortype, const GUID& subtype, HRESULT* phr);

private:
    friend class CTestRecordingPin;

    CCritSec m_csFilter;
    CCritSec m_csSamples;
    const GUID m_majortype;
    const GUID m_subtype;
    CTestRecordingPin* m_pPin;
    LPUNKNOWN m_pPosition;
    std::vector<TestSample> m_samples;
    volatile LONG m_endOfStreams;
    volatile LONG m_flushes;
    volatile bool m_blocking;
    // Set while samples may pass; reset in holding mode while the sink streams.
    CAMEvent m_release;
    CAMEvent m_sampleHeld;
};
