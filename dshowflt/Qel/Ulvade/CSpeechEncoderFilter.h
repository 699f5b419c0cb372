// The speech encoder filter: mono 8- or 16-bit PCM in, one KQEL frame per block of BlockSize
// samples out, stamped by the number of blocks coded since streaming started. Its settings
// live in the registry and are edited through IQelEncoderDisp and the encoder property page.
#pragma once

#include <streams.h>

#include "CFilterDispatchImpl.h"
#include "KMMCommon.h"
#include "QelCarry.h"
#include "QelFormats.h"
#include "Ulvade.h"

class CSpeechEncoderFilter : public CTransformFilter,
                             public IAudioInputFormat,
                             public ISpecifyPropertyPages,
                             public IKMAVBase,
                             public CFilterDispatchImpl<IQelEncoderDisp, &IID_IQelEncoderDisp>
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);
    ~CSpeechEncoderFilter() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IQelEncoderDisp. Every put but BitPerSec answers S_FALSE unless the filter is stopped.
    STDMETHODIMP get_BlockSize(LONG* pVal) override;
    STDMETHODIMP put_BlockSize(LONG newVal) override;
    STDMETHODIMP get_Quantizer(LONG* pVal) override;
    STDMETHODIMP put_Quantizer(LONG newVal) override;
    STDMETHODIMP get_MaxSilentPower(LONG* pVal) override;
    STDMETHODIMP put_MaxSilentPower(LONG newVal) override;
    STDMETHODIMP get_BitPerSec(LONG* pVal) override;
    STDMETHODIMP put_BitPerSec(LONG newVal) override;
    STDMETHODIMP get_SamplingFreq(LONG* pVal) override;
    STDMETHODIMP put_SamplingFreq(LONG newVal) override;

    // IAudioInputFormat
    STDMETHODIMP GetInputFormat(LONG* pStopped, LONG* pBitsPerSample, LONG* pSamplesPerSec) override;
    // ISpecifyPropertyPages: the encoder page and the About page.
    STDMETHODIMP GetPages(CAUUID* pPages) override;
    // IKMAVBase
    STDMETHODIMP GetFilterName(BSTR* pName) override;

    // CTransformFilter
    HRESULT CheckInputType(const CMediaType* mtIn) override;
    HRESULT CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;
    HRESULT DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pProp) override;
    HRESULT SetMediaType(PIN_DIRECTION direction, const CMediaType* pmt) override;
    HRESULT StartStreaming() override;
    HRESULT Receive(IMediaSample* pSample) override;
    HRESULT EndOfStream() override;

private:
    CSpeechEncoderFilter(LPUNKNOWN pUnk, HRESULT* phr);

    // A put of one of the block settings: refused unless stopped; else stored, the codec
    // parameters rebuilt and the output connection renegotiated.
    HRESULT PutBlockSetting(uint32_t QEL_ENCODER_OPTIONS::*setting, LONG value);
    HRESULT GetSetting(uint32_t QEL_ENCODER_OPTIONS::*setting, LONG* pVal);
    // Asks the graph to reconnect the output with the type built from the current input.
    void ReconnectOutput();
    // Breaks the input connection and lets the graph builder connect it again.
    void ReconnectInput();

    // Under the settings lock.
    void RebuildCodecParams();
    void RecomputeBudget();
    // Codes one block into a new output sample and delivers it; a block for which no sample
    // can be had, or that codes to nothing, is dropped without counting it.
    void EncodeBlock(const uint8_t* pBlock);

    WAVEFORMATEX m_inputFormat;
    QEL_CODEC_PARAMS m_params;
    QEL_ENCODER_OPTIONS m_settings;
    uint32_t m_budget;
    QelCarry m_carry;
    uint64_t m_blockCounter;
    double m_timePerSample;
    CCritSec m_csSettings;
};
