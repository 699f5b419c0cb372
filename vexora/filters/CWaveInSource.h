// Audio capture source over waveIn: one capture pin (CWaveInPin) delivering PCM from the
// chosen waveIn device while the graph runs. Pausing a running graph pauses the recording;
// the timestamps count the samples delivered, so a pause leaves no gap in them. A recording's
// stream begins with silence for the time the device took to deliver its first sound (see
// SetPadsLateStart), and an ended one lasts until the moment EndRecording was called.
#pragma once

#include <streams.h>

class CWaveInPin;

class CWaveInSource : public CSource
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);

    // The waveIn device number (WAVE_MAPPER by default); taken while stopped.
    HRESULT SetDevice(UINT device);
    UINT Device() const;
    // Whether the stream begins with silence for the time between the start of the run and the
    // start of the device's first sound (off by default); taken while stopped. A recording sets
    // it: the sound server may deliver a stream's first sound a second or more after the device
    // starts, and without the silence that sound would be placed at the start of the picture
    // recorded beside it. A preview plays the sound as it comes and leaves it off.
    HRESULT SetPadsLateStart(bool pads);
    bool PadsLateStart() const;
    // Ends the recording now: its stream lasts until this moment, and then end of stream goes
    // downstream. When a recording stops, the sound of that moment is still on its way (in the
    // buffer being filled, in the buffers a busy machine's worker has yet to take, in the sound
    // server); ending the stream downstream at once would cut it off. The device keeps recording
    // until it has come. S_FALSE when no stream runs.
    HRESULT EndRecording();
    // Waits, `timeoutMs` at most, until the stream EndRecording ended has gone downstream.
    bool WaitForRecordingEnd(DWORD timeoutMs);

    STDMETHODIMP Pause() override;
    // A live source: paused, it delivers nothing, so a renderer downstream cannot preroll and
    // the graph must not wait for it (VFW_S_CANT_CUE).
    STDMETHODIMP GetState(DWORD dwMSecs, FILTER_STATE* pState) override;

private:
    CWaveInSource(LPUNKNOWN pUnk, HRESULT* phr);

    CWaveInPin* m_pPin;
    UINT m_device;
    bool m_padsLateStart;
};
