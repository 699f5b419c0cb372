// The toolkit's resize processor: RGB24 video in, RGB24 video out at the output size set
// through IVexoraResize (or at the input's size while disabled or while no size is set). Its
// settings also travel through IKMMCommon's memory block; it shows the About page.
#pragma once

#include <streams.h>

#include <cstdint>

#include "CKDAVCmnImp.h"
#include "VexoraCapture.h"

// The settings as a memory block holds them (fixed-width fields, in this order).
struct ResizeSettings
{
    int32_t enabled;
    int32_t option1;
    int32_t option2;
    int32_t option3;
    int32_t option4;
    int32_t width;
    int32_t height;
};
static_assert(sizeof(ResizeSettings) == 28, "the memory block of the resize settings is 28 bytes");

class CResizeProcessor : public CTransformFilter,
                         public ISpecifyPropertyPages,
                         public IKMAVBase,
                         public CKDAVCmnImp,
                         public CFilterDispatchImpl<IVexoraResize, &IID_IVexoraResize>
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IVexoraResize
    STDMETHODIMP get_Enabled(long* pEnabled) override;
    STDMETHODIMP put_Enabled(long enabled) override;
    STDMETHODIMP put_Option1(long value) override;
    STDMETHODIMP put_Option2(long value) override;
    STDMETHODIMP put_Option3(long value) override;
    STDMETHODIMP put_Option4(long value) override;
    STDMETHODIMP get_InputWidth(long* pWidth) override;
    STDMETHODIMP get_InputHeight(long* pHeight) override;
    STDMETHODIMP get_OutputWidth(long* pWidth) override;
    STDMETHODIMP put_OutputWidth(long width) override;
    STDMETHODIMP get_OutputHeight(long* pHeight) override;
    STDMETHODIMP put_OutputHeight(long height) override;
    STDMETHODIMP GetOptions(long* pOption1, long* pOption2, long* pOption3, long* pOption4) override;

    // IKMMCommon: the name and the settings as a memory block.
    HRESULT FilterName(BSTR* pName) override;
    STDMETHODIMP LoadFromMemory(BYTE* pMem) override;
    STDMETHODIMP WriteToMemory(BYTE* pMem, LONG* lSize) override;

    // ISpecifyPropertyPages: the About page.
    STDMETHODIMP GetPages(CAUUID* pPages) override;
    // IKMAVBase
    STDMETHODIMP GetFilterName(BSTR* pName) override;

    // CTransformFilter
    HRESULT CheckInputType(const CMediaType* mtIn) override;
    HRESULT CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;
    HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProp) override;
    HRESULT Transform(IMediaSample* pIn, IMediaSample* pOut) override;

private:
    explicit CResizeProcessor(LPUNKNOWN pUnk);

    // Stores one setting; a changed output size reconnects a connected output.
    HRESULT PutSetting(int32_t ResizeSettings::*setting, long value);
    HRESULT GetSetting(int32_t ResizeSettings::*setting, long* pValue);
    // Under the settings lock: the size the output has for the connected input.
    void OutputSize(const BITMAPINFOHEADER& in, long* pWidth, long* pHeight) const;
    HRESULT InputSize(LONG BITMAPINFOHEADER::*dimension, long* pValue);
    // Offers the output a type of the current size when it is connected with another one.
    HRESULT ReconnectOutputIfResized();

    ResizeSettings m_settings;
    CCritSec m_csSettings;
};
