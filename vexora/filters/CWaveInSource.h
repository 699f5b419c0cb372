// Audio capture source over waveIn: one capture pin (CWaveInPin) delivering PCM from the
// chosen waveIn device while the graph runs. Pausing a running graph pauses the recording;
// the timestamps count the samples delivered, so a pause leaves no gap in them.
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

    STDMETHODIMP Pause() override;
    // A live source: paused, it delivers nothing, so a renderer downstream cannot preroll and
    // the graph must not wait for it (VFW_S_CANT_CUE).
    STDMETHODIMP GetState(DWORD dwMSecs, FILTER_STATE* pState) override;

private:
    CWaveInSource(LPUNKNOWN pUnk, HRESULT* phr);

    CWaveInPin* m_pPin;
    UINT m_device;
};
