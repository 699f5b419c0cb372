/*
 * Resizes RGB24 frames inside a DirectShow graph. GetMediaType derives the single output type from
 * the connected input and the settings, CheckTransform holds the downstream pin to that size, and
 * Transform scales by the sizes in the two connected types, so a new size takes effect through a
 * new output connection, not on the next frame. The setters and LoadFromMemory therefore store
 * first and then call ReconnectOutputIfResized. Where both locks are needed, m_csSettings is taken
 * inside m_csFilter, so it must not be held when the filter lock is taken.
 */
#include "CResizeProcessor.h"

#include <cstring>
#include <new>

#include "AllocatorRequest.h"
#include "AviStreamChecks.h"
#include "ComPtr.h"
#include "CTransformInputPin.h"
#include "CTransformOutputPin.h"
#include "FilterNameText.h"
#include "PropertyPageList.h"
#include "ReconnectDownstream.h"
#include "RgbFrameScaling.h"

namespace {

const WCHAR kFilterName[] = L"Vexora Resize Processor";

// The bitmap header of a VIDEOINFOHEADER type, or NULL.
const BITMAPINFOHEADER* HeaderOf(const CMediaType* pmt)
{
    // The format GUID only names the layout; the length and pointer tests must pass before the
    // block is read as a VIDEOINFOHEADER.
    if (!IsEqualGUID(*pmt->FormatType(), FORMAT_VideoInfo) || pmt->FormatLength() < sizeof(VIDEOINFOHEADER) ||
        pmt->Format() == NULL)
    {
        return NULL;
    }
    return &reinterpret_cast<const VIDEOINFOHEADER*>(pmt->Format())->bmiHeader;
}

// The header of an uncompressed RGB24 video type of a usable size (one sample holds its
// picture, worked out in 64 bits), or NULL.
const BITMAPINFOHEADER* Rgb24HeaderOf(const CMediaType* pmt)
{
    if (!IsEqualGUID(*pmt->Type(), MEDIATYPE_Video) || !IsEqualGUID(*pmt->Subtype(), MEDIASUBTYPE_RGB24))
    {
        return NULL;
    }
    const BITMAPINFOHEADER* bih = HeaderOf(pmt);
    if (bih == NULL || bih->biBitCount != 24 || bih->biCompression != BI_RGB ||
        DibImageBytes(bih->biWidth, bih->biHeight, 24) == 0)
    {
        return NULL;
    }
    return bih;
}

// 0 for a picture no sample holds.
uint64_t ImageBytes(long width, long height)
{
    return DibImageBytes(width, height, 24);
}

} // namespace

CUnknown* CALLBACK CResizeProcessor::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr)
{
    CResizeProcessor* pFilter = new (std::nothrow) CResizeProcessor(pUnk);
    if (pFilter == NULL)
    {
        *phr = E_OUTOFMEMORY;
    }
    return pFilter;
}

// A new filter is enabled but has width and height 0, so it keeps the input's size until both are
// set.
CResizeProcessor::CResizeProcessor(LPUNKNOWN pUnk)
    : CTransformFilter(NAME("Vexora resize processor"), pUnk, CLSID_VexoraResize), m_settings{-1, 0, 0, 0, 0, 0, 0}
{
}

STDMETHODIMP CResizeProcessor::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IVexoraResize)
    {
        return GetInterface(static_cast<IVexoraResize*>(this), ppv);
    }
    if (riid == IID_IKMMCommon)
    {
        return GetInterface(static_cast<IKMMCommon*>(this), ppv);
    }
    if (riid == IID_ISpecifyPropertyPages)
    {
        return GetInterface(static_cast<ISpecifyPropertyPages*>(this), ppv);
    }
    if (riid == IID_IKMAVBase)
    {
        return GetInterface(static_cast<IKMAVBase*>(this), ppv);
    }
    return CTransformFilter::NonDelegatingQueryInterface(riid, ppv);
}

// Settings

HRESULT CResizeProcessor::GetSetting(int32_t ResizeSettings::*setting, long* pValue)
{
    CheckPointer(pValue, E_POINTER);
    CAutoLock lock(&m_csSettings);
    *pValue = m_settings.*setting;
    return S_OK;
}

HRESULT CResizeProcessor::PutSetting(int32_t ResizeSettings::*setting, long value)
{
    {
        // The inner scope ends the settings lock before the reconnection, which takes the filter
        // lock first and the settings lock after it; holding this one across the call would
        // reverse that order.
        CAutoLock lock(&m_csSettings);
        m_settings.*setting = value;
    }
    // The value stays stored even if this fails. From a 64x48 input, width 32 alone changes
    // nothing while the height is 0; height 24 then moves a connected output to 32x24.
    return ReconnectOutputIfResized();
}

STDMETHODIMP CResizeProcessor::get_Enabled(long* pEnabled)
{
    return GetSetting(&ResizeSettings::enabled, pEnabled);
}

STDMETHODIMP CResizeProcessor::put_Enabled(long enabled)
{
    // Any true value is stored as the one form BOOL takes here.
    return PutSetting(&ResizeSettings::enabled, enabled != 0 ? -1 : 0);
}

STDMETHODIMP CResizeProcessor::put_Option1(long value)
{
    return PutSetting(&ResizeSettings::option1, value);
}

STDMETHODIMP CResizeProcessor::put_Option2(long value)
{
    return PutSetting(&ResizeSettings::option2, value);
}

STDMETHODIMP CResizeProcessor::put_Option3(long value)
{
    return PutSetting(&ResizeSettings::option3, value);
}

STDMETHODIMP CResizeProcessor::put_Option4(long value)
{
    return PutSetting(&ResizeSettings::option4, value);
}

STDMETHODIMP CResizeProcessor::GetOptions(long* pOption1, long* pOption2, long* pOption3, long* pOption4)
{
    CheckPointer(pOption1, E_POINTER);
    CheckPointer(pOption2, E_POINTER);
    CheckPointer(pOption3, E_POINTER);
    CheckPointer(pOption4, E_POINTER);
    // One lock over the four reads, so a LoadFromMemory on another thread cannot mix old and new
    // options.
    CAutoLock lock(&m_csSettings);
    *pOption1 = m_settings.option1;
    *pOption2 = m_settings.option2;
    *pOption3 = m_settings.option3;
    *pOption4 = m_settings.option4;
    return S_OK;
}

STDMETHODIMP CResizeProcessor::get_OutputWidth(long* pWidth)
{
    return GetSetting(&ResizeSettings::width, pWidth);
}

STDMETHODIMP CResizeProcessor::put_OutputWidth(long width)
{
    // 0 is accepted and clears the size, which makes the output follow the input again.
    if (width < 0)
    {
        return E_INVALIDARG;
    }
    return PutSetting(&ResizeSettings::width, width);
}

STDMETHODIMP CResizeProcessor::get_OutputHeight(long* pHeight)
{
    return GetSetting(&ResizeSettings::height, pHeight);
}

STDMETHODIMP CResizeProcessor::put_OutputHeight(long height)
{
    if (height < 0)
    {
        return E_INVALIDARG;
    }
    return PutSetting(&ResizeSettings::height, height);
}

// Reads the connected type, so it fails until the input is connected. The sign is dropped: a
// top-down input with biHeight -48 reports 48.
HRESULT CResizeProcessor::InputSize(LONG BITMAPINFOHEADER::*dimension, long* pValue)
{
    CheckPointer(pValue, E_POINTER);
    CAutoLock lock(&m_csFilter);
    if (m_pInput == NULL || !m_pInput->IsConnected())
    {
        return VFW_E_NOT_CONNECTED;
    }
    const BITMAPINFOHEADER* in = HeaderOf(&m_pInput->CurrentMediaType());
    if (in == NULL)
    {
        return E_UNEXPECTED;
    }
    *pValue = labs(in->*dimension);
    return S_OK;
}

STDMETHODIMP CResizeProcessor::get_InputWidth(long* pWidth)
{
    return InputSize(&BITMAPINFOHEADER::biWidth, pWidth);
}

STDMETHODIMP CResizeProcessor::get_InputHeight(long* pHeight)
{
    return InputSize(&BITMAPINFOHEADER::biHeight, pHeight);
}

// Both dimensions must be set: 32x0 still gives the input's size. The height comes out positive
// even for a top-down input, since the output is written bottom-up.
void CResizeProcessor::OutputSize(const BITMAPINFOHEADER& in, long* pWidth, long* pHeight) const
{
    const bool resized = m_settings.enabled != 0 && m_settings.width > 0 && m_settings.height > 0;
    *pWidth = resized ? m_settings.width : in.biWidth;
    *pHeight = resized ? m_settings.height : labs(in.biHeight);
}

// Compares the size the output is connected with to the one GetMediaType would offer now, and
// reconnects only if they differ. Changes that leave the size alone, such as an option, end here
// without touching the graph.
HRESULT CResizeProcessor::ReconnectOutputIfResized()
{
    CMediaType wanted;
    ComPtr<IFilterGraph> graph;
    {
        CAutoLock lock(&m_csFilter);
        // Nothing to redo without a connection: the next one asks GetMediaType and gets the
        // current settings.
        if (m_pOutput == NULL || !m_pOutput->IsConnected() || m_pGraph == NULL)
        {
            return S_OK;
        }
        const BITMAPINFOHEADER* out = HeaderOf(&m_pOutput->CurrentMediaType());
        HRESULT hr = GetMediaType(0, &wanted);
        if (FAILED(hr))
        {
            return hr;
        }
        const BITMAPINFOHEADER* want = HeaderOf(&wanted);
        if (out != NULL && out->biWidth == want->biWidth && out->biHeight == want->biHeight)
        {
            return S_OK;
        }
        // The reference keeps the graph alive once the filter lock is released, as the
        // reconnection below runs outside that block.
        graph = ComPtr<IFilterGraph>(m_pGraph);
    }
    return ReconnectDownstream(graph.Get(), m_pOutput, &wanted);
}

// IKMMCommon

HRESULT CResizeProcessor::FilterName(BSTR* pName)
{
    return GetFilterName(pName);
}

STDMETHODIMP CResizeProcessor::LoadFromMemory(BYTE* pMem)
{
    CheckPointer(pMem, E_POINTER);
    ResizeSettings stored;
    // The block carries no length, so the caller must supply all 28 bytes. Copying to a local
    // first lets a block with a negative size be refused while the current settings stay as they
    // were.
    memcpy(&stored, pMem, sizeof stored);
    if (stored.width < 0 || stored.height < 0)
    {
        return E_INVALIDARG;
    }
    {
        CAutoLock lock(&m_csSettings);
        // Width and height change together here, so at most one reconnection follows; the separate
        // setters can pass through a mixed size such as 10x24 on the way from 32x24 to 10x6.
        m_settings = stored;
    }
    return ReconnectOutputIfResized();
}

STDMETHODIMP CResizeProcessor::WriteToMemory(BYTE* pMem, LONG* lSize)
{
    // A NULL block asks for the size, and lSize is then required. With a block, lSize is optional
    // and is only written, so pMem must already have room for 28 bytes.
    if (pMem == NULL)
    {
        CheckPointer(lSize, E_POINTER);
        *lSize = sizeof(ResizeSettings);
        return S_OK;
    }
    CAutoLock lock(&m_csSettings);
    memcpy(pMem, &m_settings, sizeof m_settings);
    if (lSize != NULL)
    {
        *lSize = sizeof(ResizeSettings);
    }
    return S_OK;
}

STDMETHODIMP CResizeProcessor::GetPages(CAUUID* pPages)
{
    CheckPointer(pPages, E_POINTER);
    return K_ListPropertyPages(pPages, {CLSID_VexoraResizeAboutPage});
}

STDMETHODIMP CResizeProcessor::GetFilterName(BSTR* pName)
{
    return K_FilterNameText(kFilterName, pName);
}

// Transform

HRESULT CResizeProcessor::CheckInputType(const CMediaType* mtIn)
{
    return Rgb24HeaderOf(mtIn) != NULL ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

// Offers one type, at position 0. The input must be connected beforehand, because its current type
// supplies the size and the frame time.
HRESULT CResizeProcessor::GetMediaType(int iPosition, CMediaType* pMediaType)
{
    if (iPosition < 0)
    {
        return E_INVALIDARG;
    }
    if (iPosition > 0)
    {
        return VFW_S_NO_MORE_ITEMS;
    }
    const CMediaType& in = m_pInput->CurrentMediaType();
    const BITMAPINFOHEADER* inHeader = Rgb24HeaderOf(&in);
    if (inHeader == NULL)
    {
        return E_UNEXPECTED;
    }
    long width = 0;
    long height = 0;
    {
        CAutoLock lock(&m_csSettings);
        OutputSize(*inHeader, &width, &height);
    }
    // The input's size was checked when it was accepted, but the configured size can still be too
    // large for one sample.
    if (ImageBytes(width, height) == 0)
    {
        return VFW_E_TYPE_NOT_ACCEPTED;
    }
    VIDEOINFOHEADER* pvi = reinterpret_cast<VIDEOINFOHEADER*>(pMediaType->AllocFormatBuffer(sizeof(VIDEOINFOHEADER)));
    if (pvi == NULL)
    {
        return E_OUTOFMEMORY;
    }
    // The fields not set below, such as the bit rates and the palette counts, must read as zero.
    ZeroMemory(pvi, sizeof(VIDEOINFOHEADER));
    const VIDEOINFOHEADER* pin = reinterpret_cast<const VIDEOINFOHEADER*>(in.Format());
    pvi->AvgTimePerFrame = pin->AvgTimePerFrame;
    BITMAPINFOHEADER& bih = pvi->bmiHeader;
    bih.biSize = sizeof(BITMAPINFOHEADER);
    bih.biWidth = width;
    // A positive height marks the picture as bottom-up, the row order ScaleRgb24Frame writes.
    bih.biHeight = height;
    bih.biPlanes = 1;
    bih.biBitCount = 24;
    bih.biCompression = BI_RGB;
    bih.biSizeImage = static_cast<DWORD>(ImageBytes(width, height));
    pvi->rcSource = {0, 0, width, height};
    pvi->rcTarget = pvi->rcSource;
    pMediaType->SetType(&MEDIATYPE_Video);
    pMediaType->SetSubtype(&MEDIASUBTYPE_RGB24);
    pMediaType->SetFormatType(&FORMAT_VideoInfo);
    pMediaType->SetTemporalCompression(FALSE);
    pMediaType->SetSampleSize(bih.biSizeImage);
    return S_OK;
}

// Applies the same OutputSize rule as GetMediaType, so after a settings change the old output type
// is refused and the new one accepted. A top-down output is refused too: -24 does not equal 24.
HRESULT CResizeProcessor::CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut)
{
    const BITMAPINFOHEADER* in = Rgb24HeaderOf(mtIn);
    const BITMAPINFOHEADER* out = Rgb24HeaderOf(mtOut);
    if (in == NULL || out == NULL)
    {
        return VFW_E_TYPE_NOT_ACCEPTED;
    }
    long width = 0;
    long height = 0;
    {
        CAutoLock lock(&m_csSettings);
        OutputSize(*in, &width, &height);
    }
    return out->biWidth == width && out->biHeight == height ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CResizeProcessor::DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProp)
{
    // The size is taken from the agreed output type, not the settings, so the buffer matches what
    // Transform writes even if a setting changes in between.
    const BITMAPINFOHEADER* out = Rgb24HeaderOf(&m_pOutput->CurrentMediaType());
    if (out == NULL)
    {
        return E_UNEXPECTED;
    }
    return RequestAllocatorBuffers(pAlloc, pProp, 1, static_cast<long>(ImageBytes(out->biWidth, out->biHeight)));
}

HRESULT CResizeProcessor::Transform(IMediaSample* pIn, IMediaSample* pOut)
{
    // The connected types describe the buffers actually in use; the settings may already hold a
    // size that is not yet negotiated.
    const BITMAPINFOHEADER* in = Rgb24HeaderOf(&m_pInput->CurrentMediaType());
    const BITMAPINFOHEADER* out = Rgb24HeaderOf(&m_pOutput->CurrentMediaType());
    if (in == NULL || out == NULL)
    {
        return E_UNEXPECTED;
    }
    BYTE* pSrc = NULL;
    BYTE* pDst = NULL;
    HRESULT hr = TransformBuffers(pIn, pOut, &pSrc, &pDst);
    if (FAILED(hr))
    {
        return hr;
    }
    // Both sizes fit a sample (Rgb24HeaderOf); a sample shorter than its picture is refused.
    const uint64_t outBytes = ImageBytes(out->biWidth, out->biHeight);
    // The signed lengths are tested for negative values first: cast to 64 unsigned bits, -1 would
    // become a huge number and pass the comparisons.
    if (pIn->GetActualDataLength() < 0 || pOut->GetSize() < 0 ||
        static_cast<uint64_t>(pIn->GetActualDataLength()) < ImageBytes(in->biWidth, in->biHeight) ||
        static_cast<uint64_t>(pOut->GetSize()) < outBytes)
    {
        return E_UNEXPECTED;
    }
    ScaleRgb24Frame({pSrc, in->biWidth, in->biHeight}, {pDst, out->biWidth, out->biHeight});
    // The buffer may be larger than the picture, so the valid length is stated: 192 bytes for
    // 10x6, six rows of 32.
    return pOut->SetActualDataLength(static_cast<long>(outBytes));
}
