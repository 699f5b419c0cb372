// The speech decoder filter: one KQEL frame in, one block of PCM out, stamped from the frame's
// block number. After a seek, output times are counted from the seek point.
#pragma once

#include <streams.h>

#include "KMMCommon.h"
#include "QelFormats.h"
#include "Tamrin.h"

class CSpeechSeekingPassThru;

class CSpeechDecoderFilter : public CTransformFilter,
                             public ISpeechDecoder,
                             public ISpecifyPropertyPages,
                             public IKMAVBase
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);
    ~CSpeechDecoderFilter() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // ISpeechDecoder: no options.
    STDMETHODIMP GetDecoderOption(LONG* pValue) override;
    STDMETHODIMP SetDecoderOption(LONG value) override;
    // ISpecifyPropertyPages: the About page.
    STDMETHODIMP GetPages(CAUUID* pPages) override;
    // IKMAVBase
    STDMETHODIMP GetFilterName(BSTR* pName) override;

    // CTransformFilter
    CTransformOutputPin* NewOutputPin(HRESULT* phr) override;
    HRESULT CheckInputType(const CMediaType* mtIn) override;
    HRESULT CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;
    HRESULT DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pProp) override;
    HRESULT SetMediaType(PIN_DIRECTION direction, const CMediaType* pmt) override;
    HRESULT StartStreaming() override;
    HRESULT Transform(IMediaSample* pIn, IMediaSample* pOut) override;

private:
    CSpeechDecoderFilter(LPUNKNOWN pUnk, HRESULT* phr);

    // The seeking object, made on first request; NULL when it cannot be made.
    CSpeechSeekingPassThru* SeekingObject(HRESULT* phr);
    LONGLONG SeekStart();

    // The input's format block (wave header and codec parameters); zero until connected.
    QEL_FORMAT_BLOCK m_format;
    CCritSec m_csDecoder;
    uint32_t m_bytesPerSample;
    LONGLONG m_blockDuration;
    uint32_t m_baseBlock;
    LONGLONG m_baseOffset;
    bool m_rebase;
    CSpeechSeekingPassThru* m_pSeeking;
};
