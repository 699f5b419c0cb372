// A test renderer for uncompressed video: records the times of every sample and keeps the
// pixels of the latest one. It can refuse every width but one (to see a format change fail)
// and can take its time over each sample (to make the source drop frames).
#pragma once

#include <streams.h>

#include <vector>

struct SinkSample
{
    REFERENCE_TIME start;
    REFERENCE_TIME stop;
    LONGLONG mediaStart;
    LONGLONG mediaStop;
    bool discontinuity;
    bool sync;
};

class CVideoSinkPin;

class CVideoSink : public CBaseFilter
{
public:
    static CVideoSink* Create();
    ~CVideoSink() override;

    DECLARE_IUNKNOWN

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override;
    IPin* InputPin();

    std::vector<SinkSample> Samples();
    std::vector<BYTE> LastFrame();
    // The connected format's header (zeroed while unconnected).
    BITMAPINFOHEADER ConnectedHeader();
    void ClearSamples();
    // Waits until at least `count` samples arrived since the last clear.
    bool WaitForSamples(size_t count, DWORD ms);
    // Accepts only this width (0: any).
    void AcceptOnlyWidth(LONG width) { m_acceptWidth = width; }
    void SetReceiveDelay(DWORD ms) { m_delayMs = ms; }
    LONG EndOfStreamCount() const { return m_endOfStreams; }

private:
    friend class CVideoSinkPin;
    explicit CVideoSink(HRESULT* phr);

    CCritSec m_csFilter;
    CCritSec m_csSamples;
    CVideoSinkPin* m_pPin;
    std::vector<SinkSample> m_samples;
    std::vector<BYTE> m_lastFrame;
    HANDLE m_hArrived;
    volatile LONG m_acceptWidth;
    volatile DWORD m_delayMs;
    volatile LONG m_endOfStreams;
};
