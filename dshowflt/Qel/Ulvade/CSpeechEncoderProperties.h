// The encoder's property page: bit rate, block size and the highest accepted input rate,
// edited through IQelEncoderDisp, with the bit rate and the compression ratio they give for
// the connected input.
#pragma once

#include <streams.h>

#include "ComPtr.h"
#include "Ulvade.h"

class CSpeechEncoderProperties : public CBasePropertyPage
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN lpunk, HRESULT* phr);

    HRESULT OnConnect(IUnknown* pUnknown) override;
    HRESULT OnDisconnect() override;
    HRESULT OnActivate() override;
    HRESULT OnDeactivate() override;
    HRESULT OnApplyChanges() override;
    INT_PTR OnReceiveMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

private:
    explicit CSpeechEncoderProperties(LPUNKNOWN lpunk);

    void ReleaseFilter();
    // The input's bits and rate, with values the page does not offer replaced by 8 bits and
    // 8000 Hz; returns whether the filter is stopped.
    bool ReadInputFormat();
    // Control ranges and the bit-rate limits for the input.
    void Fill();
    // The settings into the controls.
    void Show();
    INT_PTR OnScroll(HWND slider);
    INT_PTR OnCommand(WORD id, WORD code);

    ComPtr<IQelEncoderDisp> m_pEncoder;
    ComPtr<IAudioInputFormat> m_pInputFormat;
    LONG m_blockSize;
    LONG m_maxSilentPower;
    LONG m_quantizer;
    LONG m_bitPerSec;
    LONG m_samplingFreq;
    LONG m_inputBits;
    LONG m_inputRate;
    LONG m_maxBitRate;
    LONG m_minBitRate;
    BOOL m_bInitialized;
};
