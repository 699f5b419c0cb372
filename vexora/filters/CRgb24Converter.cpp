#include "CRgb24Converter.h"

#include <cstddef>
#include <new>

#include "AviStreamChecks.h"
#include "CTransformInputPin.h"
#include "CTransformOutputPin.h"
#include "VexoraFilterIds.h"

namespace {

const BITMAPINFOHEADER* HeaderOf(const CMediaType* pmt)
{
    if (!IsEqualGUID(*pmt->FormatType(), FORMAT_VideoInfo) || pmt->FormatLength() < sizeof(VIDEOINFOHEADER) ||
        pmt->Format() == NULL)
    {
        return NULL;
    }
    return &reinterpret_cast<const VIDEOINFOHEADER*>(pmt->Format())->bmiHeader;
}

// The three colour masks of a BI_BITFIELDS type, which follow the header.
bool MasksMatch(const CMediaType* pmt, DWORD red, DWORD green, DWORD blue)
{
    if (pmt->FormatLength() < sizeof(VIDEOINFOHEADER) + 3 * sizeof(DWORD))
    {
        return false;
    }
    const DWORD* masks = reinterpret_cast<const DWORD*>(pmt->Format() + sizeof(VIDEOINFOHEADER));
    return masks[0] == red && masks[1] == green && masks[2] == blue;
}

} // namespace

RgbColourTable RgbColourTableOfType(const CMediaType* pmt)
{
    RgbColourTable table;
    const BITMAPINFOHEADER* bih = HeaderOf(pmt);
    if (bih == NULL || bih->biBitCount != 8)
    {
        return table;
    }
    // Where the platform's renderer reads it: at the header's own size, inside the block.
    const BYTE* header = reinterpret_cast<const BYTE*>(bih);
    DibColourTable found;
    if (!DibColourTableOf(header, pmt->FormatLength() - offsetof(VIDEOINFOHEADER, bmiHeader), found))
    {
        return table;
    }
    table.colours = header + found.offset;
    table.entries = found.entries;
    return table;
}

BOOL RgbLayoutOfType(const CMediaType* pmt, RgbSourceLayout* pLayout)
{
    if (!IsEqualGUID(*pmt->Type(), MEDIATYPE_Video))
    {
        return FALSE;
    }
    const BITMAPINFOHEADER* bih = HeaderOf(pmt);
    // Both the picture and its 24-bit copy must fit a sample (sizes worked out in 64 bits).
    if (bih == NULL || DibImageBytes(bih->biWidth, bih->biHeight, bih->biBitCount) == 0 ||
        DibImageBytes(bih->biWidth, bih->biHeight, 24) == 0)
    {
        return FALSE;
    }
    const GUID& sub = *pmt->Subtype();
    const bool bitfields = bih->biCompression == BI_BITFIELDS;
    if (sub == MEDIASUBTYPE_RGB32 && bih->biBitCount == 32 && (bih->biCompression == BI_RGB || bitfields))
    {
        *pLayout = RgbSourceLayout::Rgb32;
        return TRUE;
    }
    if (sub == MEDIASUBTYPE_RGB565 && bih->biBitCount == 16 && bitfields && MasksMatch(pmt, 0xF800, 0x07E0, 0x001F))
    {
        *pLayout = RgbSourceLayout::Rgb565;
        return TRUE;
    }
    if (sub == MEDIASUBTYPE_RGB555 && bih->biBitCount == 16 &&
        (bih->biCompression == BI_RGB || (bitfields && MasksMatch(pmt, 0x7C00, 0x03E0, 0x001F))))
    {
        *pLayout = RgbSourceLayout::Rgb555;
        return TRUE;
    }
    if (sub == MEDIASUBTYPE_RGB8 && bih->biBitCount == 8 && bih->biCompression == BI_RGB &&
        RgbColourTableOfType(pmt).colours != NULL)
    {
        *pLayout = RgbSourceLayout::Rgb8;
        return TRUE;
    }
    return FALSE;
}

CUnknown* CALLBACK CRgb24Converter::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr)
{
    CRgb24Converter* pFilter = new (std::nothrow) CRgb24Converter(pUnk);
    if (pFilter == NULL)
    {
        *phr = E_OUTOFMEMORY;
    }
    return pFilter;
}

HRESULT CreateRgb24ConverterFilter(IBaseFilter** ppFilter)
{
    *ppFilter = NULL;
    HRESULT hr = S_OK;
    CUnknown* pObject = CRgb24Converter::CreateInstance(NULL, &hr);
    if (pObject == NULL)
    {
        return FAILED(hr) ? hr : E_OUTOFMEMORY;
    }
    if (SUCCEEDED(hr))
    {
        hr = pObject->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(ppFilter));
    }
    if (FAILED(hr))
    {
        delete pObject;
    }
    return hr;
}

CRgb24Converter::CRgb24Converter(LPUNKNOWN pUnk)
    : CTransformFilter(NAME("Vexora RGB24 converter"), pUnk, CLSID_VexoraRgb24Converter)
{
}

HRESULT CRgb24Converter::CheckInputType(const CMediaType* mtIn)
{
    RgbSourceLayout layout;
    return RgbLayoutOfType(mtIn, &layout) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CRgb24Converter::GetMediaType(int iPosition, CMediaType* pMediaType)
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
    const VIDEOINFOHEADER* pin = reinterpret_cast<const VIDEOINFOHEADER*>(in.Format());
    if (pin == NULL)
    {
        return E_UNEXPECTED;
    }
    VIDEOINFOHEADER* pvi = reinterpret_cast<VIDEOINFOHEADER*>(pMediaType->AllocFormatBuffer(sizeof(VIDEOINFOHEADER)));
    if (pvi == NULL)
    {
        return E_OUTOFMEMORY;
    }
    ZeroMemory(pvi, sizeof(VIDEOINFOHEADER));
    pvi->AvgTimePerFrame = pin->AvgTimePerFrame;
    pvi->dwBitRate = pin->dwBitRate / pin->bmiHeader.biBitCount * 24;
    BITMAPINFOHEADER& bih = pvi->bmiHeader;
    bih.biSize = sizeof(BITMAPINFOHEADER);
    bih.biWidth = pin->bmiHeader.biWidth;
    bih.biHeight = labs(pin->bmiHeader.biHeight);
    bih.biPlanes = 1;
    bih.biBitCount = 24;
    bih.biCompression = BI_RGB;
    bih.biSizeImage = static_cast<DWORD>(DibImageBytes(bih.biWidth, bih.biHeight, 24));
    pMediaType->SetType(&MEDIATYPE_Video);
    pMediaType->SetSubtype(&MEDIASUBTYPE_RGB24);
    pMediaType->SetFormatType(&FORMAT_VideoInfo);
    pMediaType->SetTemporalCompression(FALSE);
    pMediaType->SetSampleSize(bih.biSizeImage);
    return S_OK;
}

HRESULT CRgb24Converter::CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut)
{
    RgbSourceLayout layout;
    const BITMAPINFOHEADER* in = HeaderOf(mtIn);
    const BITMAPINFOHEADER* out = HeaderOf(mtOut);
    if (!RgbLayoutOfType(mtIn, &layout) || out == NULL || !IsEqualGUID(*mtOut->Subtype(), MEDIASUBTYPE_RGB24))
    {
        return VFW_E_TYPE_NOT_ACCEPTED;
    }
    const bool same = out->biBitCount == 24 && out->biCompression == BI_RGB && out->biWidth == in->biWidth &&
                      out->biHeight == labs(in->biHeight);
    return same ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CRgb24Converter::DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProp)
{
    const BITMAPINFOHEADER* out = HeaderOf(&m_pOutput->CurrentMediaType());
    if (out == NULL)
    {
        return E_UNEXPECTED;
    }
    return RequestAllocatorBuffers(pAlloc, pProp, 1, static_cast<long>(DibImageBytes(out->biWidth, out->biHeight, 24)));
}

HRESULT CRgb24Converter::Transform(IMediaSample* pIn, IMediaSample* pOut)
{
    const CMediaType& mtIn = m_pInput->CurrentMediaType();
    RgbSourceLayout layout;
    if (!RgbLayoutOfType(&mtIn, &layout))
    {
        return E_UNEXPECTED;
    }
    const BITMAPINFOHEADER* in = HeaderOf(&mtIn);
    const long width = in->biWidth;
    const long height = labs(in->biHeight);
    const size_t srcStride = DibStride(width, RgbSourceBitCount(layout));
    const size_t dstStride = DibStride(width, 24);
    BYTE* pSrc = NULL;
    BYTE* pDst = NULL;
    HRESULT hr = TransformBuffers(pIn, pOut, &pSrc, &pDst);
    if (FAILED(hr))
    {
        return hr;
    }
    // Both pictures fit a sample (RgbLayoutOfType), so these products fit a size_t.
    if (pIn->GetActualDataLength() < 0 || pOut->GetSize() < 0 ||
        static_cast<size_t>(pIn->GetActualDataLength()) < srcStride * height ||
        static_cast<size_t>(pOut->GetSize()) < dstStride * height)
    {
        return E_UNEXPECTED;
    }
    // Output row y (from the bottom) comes from input row y, or from the mirrored row of a
    // top-down input.
    const bool topDown = in->biHeight < 0;
    const RgbColourTable table = RgbColourTableOfType(&mtIn);
    for (long y = 0; y < height; y++)
    {
        const long srcRow = topDown ? height - 1 - y : y;
        BYTE* dstRow = pDst + dstStride * y;
        ConvertRowToRgb24(layout, pSrc + srcStride * srcRow, dstRow, width, table);
        ZeroMemory(dstRow + width * 3, dstStride - width * 3);
    }
    return pOut->SetActualDataLength(static_cast<long>(dstStride * height));
}
