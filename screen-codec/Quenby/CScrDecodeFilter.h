// The DirectShow decoder of the screen codec: KSCR frames in (with the exact
// 100-byte format block), uncompressed 24-bit RGB out; every delivered frame
// is a whole picture and a sync point.
#pragma once

#include <streams.h>

#include "CCodecCommonImp.h"
#include "CCodecPinFactsImpl.h"
#include "CCodecTransformFilter.h"
#include "ScrCodec.h"
#include "TorvexDecoder.h"

#include <memory>

extern const CLSID CLSID_ScrDecoderAboutPage;

class CScrDecodeFilter : public CCodecTransformFilter,
                         public ISpecifyPropertyPages,
                         public IKMAVBase,
                         public CCodecCommonImp,
                         public CCodecPinFactsImpl<CFilterDispatchImpl<ITorvexDecoder, &IID_ITorvexDecoder>>
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);
    ~CScrDecodeFilter() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // Transform filter.
    HRESULT CheckInputType(const CMediaType* mtIn) override;
    HRESULT CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;
    HRESULT DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pProp) override;
    HRESULT CompleteConnect(PIN_DIRECTION direction, IPin* pPin) override;
    HRESULT StartStreaming() override;
    HRESULT StopStreaming() override;
    HRESULT Transform(IMediaSample* pIn, IMediaSample* pOut) override;

    // ISpecifyPropertyPages
    STDMETHODIMP GetPages(CAUUID* pPages) override;
    // IKMAVBase
    STDMETHODIMP GetFilterName(BSTR* pName) override;

    // IKMMCommon: the name; the settings members are not answered.
    HRESULT FilterName(BSTR* pName) override;

private:
    CScrDecodeFilter(LPUNKNOWN pUnk, HRESULT* phr);

    std::unique_ptr<CScrCodec> m_codec;
};
