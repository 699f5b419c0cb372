// Splits the video device's stream for a capture with a preview, without ever holding the
// capture up. The capture output gets every sample itself, as it comes. The preview output
// gets a copy without times, so the renderer shows it at once, and only while the graph runs
// and a buffer of its own is free: a renderer that holds its first picture while the graph
// pauses, or that is slow, misses pictures and never stalls the recording. (A tee that waits
// for its preview while it keeps a lock the graph needs to run, or that copies into the
// device's own buffers, which may be one, stops the capture.)
#pragma once

#include <streams.h>

class CPreviewTeeInputPin;
class CPreviewTeeOutputPin;

class CPreviewTee : public CBaseFilter
{
public:
    explicit CPreviewTee(HRESULT* phr);
    ~CPreviewTee() override;

    int GetPinCount() override { return 3; }
    CBasePin* GetPin(int n) override;

    // From the pins.
    const CMediaType* InputType() const;
    bool IsRunning() const { return m_State == State_Running; }
    HRESULT Deliver(IMediaSample* pSample);
    HRESULT DeliverEndOfStream();
    HRESULT DeliverBeginFlush();
    HRESULT DeliverEndFlush();

private:
    CCritSec m_csFilter;
    CPreviewTeeInputPin* m_pInput;
    CPreviewTeeOutputPin* m_pCapture;
    CPreviewTeeOutputPin* m_pPreview;
};
