/*
 * Converts each frame row by row from four to three bytes a pixel, keeping size and row order. The
 * input type is settled first; GetMediaType derives the single output type from it, and
 * CheckTransform confirms the pair. DecideBufferSize and Transform then take their geometry from
 * the connected input pin, so neither may run before that connection exists.
 */
#include "CScrRgb32To24.h"

#include "CTransformInputPin.h"

#include <cstring>
#include <new>

namespace
{
// {6C2F0A04-4D1B-4E6A-9B3C-5A7E2D0C1F01}
const CLSID CLSID_ScrRgb32To24 = {0x6C2F0A04, 0x4D1B, 0x4E6A, {0x9B, 0x3C, 0x5A, 0x7E, 0x2D, 0x0C, 0x1F, 0x01}};

// Bytes per row, padded to a multiple of 4: a width of 5 gives 16 at 24 bits and 20 at 32 bits.
LONG Stride(LONG width, WORD bits)
{
    return ((width * bits + 31) / 32) * 4;
}

// The format type and length are tested before the cast, so a short or different format block is
// never read as a video header.
bool IsVideo(const CMediaType* mt, const GUID& subtype, WORD bits)
{
    return *mt->Type() == MEDIATYPE_Video && *mt->Subtype() == subtype && *mt->FormatType() == FORMAT_VideoInfo &&
           mt->FormatLength() >= sizeof(VIDEOINFOHEADER) &&
           reinterpret_cast<const VIDEOINFOHEADER*>(mt->Format())->bmiHeader.biBitCount == bits;
}
} // namespace

CScrRgb32To24* CScrRgb32To24::Create()
{
    HRESULT hr = S_OK;
    CScrRgb32To24* pFilter = new (std::nothrow) CScrRgb32To24(&hr);
    if (pFilter == NULL || FAILED(hr))
    {
        delete pFilter;
        return NULL;
    }
    // The base class starts the count at zero; this is the caller's reference.
    pFilter->AddRef();
    return pFilter;
}

CScrRgb32To24::CScrRgb32To24(HRESULT*) : CTransformFilter(NAME("RGB32 to RGB24"), NULL, CLSID_ScrRgb32To24)
{
}

const BITMAPINFOHEADER& CScrRgb32To24::InputHeader()
{
    return reinterpret_cast<const VIDEOINFOHEADER*>(m_pInput->CurrentMediaType().Format())->bmiHeader;
}

HRESULT CScrRgb32To24::CheckInputType(const CMediaType* mtIn)
{
    return IsVideo(mtIn, MEDIASUBTYPE_RGB32, 32) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

// Heights are compared with their sign, because Transform copies rows in stored order and cannot
// turn a top-down picture into a bottom-up one.
HRESULT CScrRgb32To24::CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut)
{
    if (!IsVideo(mtIn, MEDIASUBTYPE_RGB32, 32) || !IsVideo(mtOut, MEDIASUBTYPE_RGB24, 24))
        return VFW_E_TYPE_NOT_ACCEPTED;
    const BITMAPINFOHEADER& in = reinterpret_cast<const VIDEOINFOHEADER*>(mtIn->Format())->bmiHeader;
    const BITMAPINFOHEADER& out = reinterpret_cast<const VIDEOINFOHEADER*>(mtOut->Format())->bmiHeader;
    return in.biWidth == out.biWidth && in.biHeight == out.biHeight ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

// Position 0 is the only type offered.
HRESULT CScrRgb32To24::GetMediaType(int iPosition, CMediaType* pMediaType)
{
    if (!m_pInput->IsConnected())
        return E_UNEXPECTED;
    if (iPosition < 0)
        return E_INVALIDARG;
    if (iPosition > 0)
        return VFW_S_NO_MORE_ITEMS;
    const CMediaType& mtIn = m_pInput->CurrentMediaType();
    VIDEOINFOHEADER* pvi = reinterpret_cast<VIDEOINFOHEADER*>(pMediaType->AllocFormatBuffer(sizeof(VIDEOINFOHEADER)));
    if (pvi == NULL)
        return E_OUTOFMEMORY;
    // Copying the whole header carries over the rectangles and frame time; only the pixel format
    // fields are then replaced. CheckInputType has made sure the block is at least this long.
    std::memcpy(pvi, mtIn.Format(), sizeof(VIDEOINFOHEADER));
    pvi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    pvi->bmiHeader.biBitCount = 24;
    pvi->bmiHeader.biCompression = BI_RGB;
    const LONG height = pvi->bmiHeader.biHeight < 0 ? -pvi->bmiHeader.biHeight : pvi->bmiHeader.biHeight;
    pvi->bmiHeader.biSizeImage = static_cast<DWORD>(Stride(pvi->bmiHeader.biWidth, 24) * height);
    pMediaType->SetType(&MEDIATYPE_Video);
    pMediaType->SetSubtype(&MEDIASUBTYPE_RGB24);
    pMediaType->SetFormatType(&FORMAT_VideoInfo);
    pMediaType->SetSampleSize(pvi->bmiHeader.biSizeImage);
    pMediaType->SetTemporalCompression(FALSE);
    return S_OK;
}

HRESULT CScrRgb32To24::DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pProp)
{
    const BITMAPINFOHEADER& in = InputHeader();
    const LONG height = in.biHeight < 0 ? -in.biHeight : in.biHeight;
    pProp->cBuffers = 1;
    pProp->cbBuffer = Stride(in.biWidth, 24) * height;
    pProp->cbAlign = 1;
    ALLOCATOR_PROPERTIES actual{};
    const HRESULT hr = pAllocator->SetProperties(pProp, &actual);
    if (FAILED(hr))
        return hr;
    // An allocator may succeed yet grant less than was asked, so the actual size decides.
    return actual.cbBuffer < pProp->cbBuffer ? E_FAIL : S_OK;
}

HRESULT CScrRgb32To24::Transform(IMediaSample* pIn, IMediaSample* pOut)
{
    const BITMAPINFOHEADER& in = InputHeader();
    const LONG height = in.biHeight < 0 ? -in.biHeight : in.biHeight;
    const LONG inStride = Stride(in.biWidth, 32);
    const LONG outStride = Stride(in.biWidth, 24);
    BYTE* pSrc = NULL;
    BYTE* pDst = NULL;
    if (FAILED(pIn->GetPointer(&pSrc)) || FAILED(pOut->GetPointer(&pDst)))
        return E_FAIL;
    // Both buffers are measured before the loop, which does no bounds checks of its own.
    if (pIn->GetActualDataLength() < inStride * height || pOut->GetSize() < outStride * height)
        return E_FAIL;
    for (LONG y = 0; y < height; ++y)
    {
        const BYTE* src = pSrc + y * inStride;
        BYTE* dst = pDst + y * outStride;
        // Clears the padding too, so equal pictures give equal bytes: at width 5, 15 bytes are
        // pixels and the 16th stays zero.
        std::memset(dst, 0, static_cast<size_t>(outStride));
        for (LONG x = 0; x < in.biWidth; ++x)
            std::memcpy(dst + x * 3, src + x * 4, 3);
    }
    // The buffer may be larger than the picture, so the used length is set explicitly.
    pOut->SetActualDataLength(outStride * height);
    return S_OK;
}
