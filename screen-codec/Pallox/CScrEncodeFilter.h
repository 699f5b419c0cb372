// The DirectShow encoder of the screen codec: uncompressed 24-bit RGB in,
// KSCR frames out, key frames marked as sync points. Its two settings (key
// frame spacing and quality factor) are reachable through ITorvexEncoder,
// IAMVideoCompression, IKMMCommon (INI file, registry, memory block),
// IPersistStream and the settings page.
#pragma once

#include <streams.h>

#include "CCodecCommonImp.h"
#include "CCodecPinFactsImpl.h"
#include "CCodecTransformFilter.h"
#include "ScrCodec.h"
#include "TorvexEncoder.h"

#include <memory>

extern const CLSID CLSID_ScrEncoderPropertyPage;
extern const CLSID CLSID_ScrEncoderAboutPage;

class CScrEncodeFilter : public CCodecTransformFilter,
                         public CPersistStream,
                         public ISpecifyPropertyPages,
                         public IKMAVBase,
                         public CCodecCommonImp,
                         public IAMVideoCompression,
                         public CCodecPinFactsImpl<CFilterDispatchImpl<ITorvexEncoder, &IID_ITorvexEncoder>>
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);
    ~CScrEncodeFilter() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP GetClassID(CLSID* pClsID) override;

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

    // IAMVideoCompression
    STDMETHODIMP put_KeyFrameRate(long KeyFrameRate) override;
    STDMETHODIMP get_KeyFrameRate(long* pKeyFrameRate) override;
    STDMETHODIMP put_PFramesPerKeyFrame(long PFramesPerKeyFrame) override;
    STDMETHODIMP get_PFramesPerKeyFrame(long* pPFramesPerKeyFrame) override;
    STDMETHODIMP put_Quality(double Quality) override;
    STDMETHODIMP get_Quality(double* pQuality) override;
    STDMETHODIMP put_WindowSize(DWORDLONG WindowSize) override;
    STDMETHODIMP get_WindowSize(DWORDLONG* pWindowSize) override;
    STDMETHODIMP GetInfo(LPWSTR pszVersion, int* pcbVersion, LPWSTR pszDescription, int* pcbDescription,
                         long* pDefaultKeyFrameRate, long* pDefaultPFramesPerKey, double* pDefaultQuality,
                         long* pCapabilities) override;
    STDMETHODIMP OverrideKeyFrame(long FrameNumber) override;
    STDMETHODIMP OverrideFrameSize(long FrameNumber, long Size) override;

    // ITorvexEncoder: the settings (the pin facts come from CCodecPinFactsImpl)
    STDMETHODIMP get_KeyFrameSpace(LONG* pVal) override;
    STDMETHODIMP put_KeyFrameSpace(LONG newVal) override;
    STDMETHODIMP get_QFactor(BYTE* pVal) override;
    STDMETHODIMP put_QFactor(BYTE newVal) override;

    // IKMMCommon
    HRESULT FilterName(BSTR* pName) override;
    STDMETHODIMP ExportSettings(BSTR FileName) override;
    STDMETHODIMP ImportSettings(BSTR FileName) override;
    STDMETHODIMP LoadSettings() override;
    STDMETHODIMP CommitSettings() override;
    STDMETHODIMP LoadFromMemory(BYTE* pMem) override;
    STDMETHODIMP WriteToMemory(BYTE* pMem, LONG* lSize) override;

    // CPersistStream: the 5-byte settings record, no version.
    HRESULT WriteToStream(IStream* pStream) override;
    HRESULT ReadFromStream(IStream* pStream) override;
    int SizeMax() override { return 24; }

private:
    CScrEncodeFilter(LPUNKNOWN pUnk, HRESULT* phr);

    std::unique_ptr<CScrCodec> m_codec;
    // The IAMVideoCompression quality level; it does not influence coding.
    BYTE m_qualityLevel;
};
