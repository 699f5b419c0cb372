// Test sink (a renderer): one input pin (CTestRecordingPin) taking the media type the test
// names, keeping a copy of every sample it receives with its flags and times and the type it
// was connected with, and sending EC_COMPLETE at end of stream (once the graph runs). Seeking asked of it goes
// upstream, as a renderer's does. In holding mode Receive keeps each sample until a flush or a
// stop releases it, as a renderer waiting for its presentation time does. A receive delay makes
// it a slow renderer (a live source upstream then drops frames), and a video sink may refuse
// every width but one (to see a change of format refused).
#pragma once

#include <streams.h>

#include <atomic>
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
    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME tStart) override;

    IBaseFilter* Filter() { return this; }
    IPin* InputPin();
    std::vector<TestSample> Samples();
    size_t SampleCount();
    // The latest sample (an empty one when none arrived since the last clear).
    TestSample LastSample();
    // Waits until at least `count` samples arrived since the last clear.
    bool WaitForSamples(size_t count, DWORD timeoutMs);
    void ClearSamples();
    CMediaType ConnectedType();
    // The bitmap header of a connected video type (zeroed while unconnected or for other types).
    BITMAPINFOHEADER ConnectedHeader();
    LONG EndOfStreamCount() const { return m_endOfStreams; }
    LONG FlushCount() const { return m_flushes; }
    // Connections made to the input pin so far: a reconnection of the graph counts one more.
    LONG ConnectionCount() const { return m_connections; }

    void SetBlocking(bool blocking);
    // Waits until a sample is held in Receive (holding mode).
    bool WaitForBlockedSample(DWORD ms) { return m_sampleHeld.Wait(ms) != FALSE; }
    // Each Receive takes this long before it returns (0: no delay).
    void SetReceiveDelay(DWORD ms) { m_receiveDelayMs = ms; }
    // Refuses video types of any other width (0: any width).
    void AcceptOnlyWidth(LONG width) { m_acceptedWidth = width; }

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
    volatile LONG m_connections;
    volatile bool m_blocking;
    std::atomic<DWORD> m_receiveDelayMs;
    std::atomic<LONG> m_acceptedWidth;
    // Set while samples may pass; reset in holding mode while the sink streams.
    CAMEvent m_release;
    CAMEvent m_sampleHeld;
    CCompletionReporter m_completion;
};
