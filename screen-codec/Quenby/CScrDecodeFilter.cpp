/*
 * Negotiates and runs the decoding of screen-codec samples into RGB pictures. The input type is
 * checked first; the m_in fields then describe the connected picture, and the output type, the
 * buffer size and the decoder's setup are taken from them. CompleteConnect on the input pin
 * prepares the codec, StartStreaming and StopStreaming bracket a run, and Transform decodes one
 * sample per call. Connection, streaming and decoding calls reach the codec under m_csCodec.
 */
#include "CScrDecodeFilter.h"

#include "FilterNameText.h"
#include "PropertyPageList.h"
#include "ScrFormatBlock.h"
#include "ScrFormatTail.h"
#include "ScrKscrSubtype.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {
const WCHAR kFilterName[] = L"Kova Screen Capture Decoder";
// The decoder keeps these settings only so that the key and its values exist.
const char kDecoderKey[] = "SOFTWARE\\Kova Technologies, Inc.\\DShow\\Filters\\Codec";
// The 88 bytes of VIDEOINFOHEADER and a 12-byte tail make the 100 bytes that CheckInputType
// demands exactly.
constexpr ULONG kInputFormatSize = sizeof(VIDEOINFOHEADER) + sizeof(SCR_FORMAT_TAIL);

// Reads the format block unchecked, so callers must first have established its type and length.
const BITMAPINFOHEADER* VideoHeader(const CMediaType* pmt)
{
    return &reinterpret_cast<const VIDEOINFOHEADER*>(pmt->Format())->bmiHeader;
}

// Accepts longer blocks too, so a connected input with the codec's tail passes. GetMediaType and
// DecideBufferSize use it before relying on the input's format.
bool IsVideoInfo(const CMediaType& mt)
{
    return *mt.Type() == MEDIATYPE_Video && *mt.FormatType() == FORMAT_VideoInfo &&
           mt.FormatLength() >= sizeof(VIDEOINFOHEADER);
}
} // namespace

// {E2B7DC48-38C5-11D5-91F6-00104BDB8FF9}
const CLSID CLSID_ScrDecoderAboutPage = {0xE2B7DC48, 0x38C5, 0x11D5, {0x91, 0xF6, 0x00, 0x10, 0x4B, 0xDB, 0x8F, 0xF9}};

CUnknown* CALLBACK CScrDecodeFilter::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr)
{
    return CreatedObject(new (std::nothrow) CScrDecodeFilter(pUnk, phr), phr);
}

CScrDecodeFilter::CScrDecodeFilter(LPUNKNOWN pUnk, HRESULT* phr)
    : CCodecTransformFilter(NAME("Kova Screen Capture Decoder"), pUnk, CLSID_TorvexDecoder, phr), CCodecCommonImp(this),
      CCodecPinFactsImpl(this), m_codec(new (std::nothrow) CScrCodec)
{
    // A constructor can only report failure through phr. The object still exists without a codec,
    // which is why the destructor tests the pointer.
    if (!m_codec)
    {
        *phr = E_OUTOFMEMORY;
        return;
    }
    m_codec->RetrieveRegSettings(kDecoderKey);
}

CScrDecodeFilter::~CScrDecodeFilter()
{
    if (m_codec)
        m_codec->WriteRegSettings(kDecoderKey);
}

// Each cast picks the base subobject whose vtable matches the requested interface; ids not listed
// here go on to the base class.
STDMETHODIMP CScrDecodeFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IKMAVBase)
        return GetInterface(static_cast<IKMAVBase*>(this), ppv);
    if (riid == IID_ITorvexDecoder)
        return GetInterface(static_cast<ITorvexDecoder*>(this), ppv);
    if (riid == IID_ISpecifyPropertyPages)
        return GetInterface(static_cast<ISpecifyPropertyPages*>(this), ppv);
    if (riid == IID_IKMMCommon)
        return GetInterface(static_cast<IKMMCommon*>(this), ppv);
    return CCodecTransformFilter::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CScrDecodeFilter::CheckInputType(const CMediaType* mtIn)
{
    if (*mtIn->FormatType() != FORMAT_VideoInfo)
        return E_INVALIDARG;
    // The length must be settled before the header and tail are read below. A bare 88-byte
    // VIDEOINFOHEADER fails here.
    if (*mtIn->Type() != MEDIATYPE_Video || *mtIn->Subtype() != MEDIASUBTYPE_KSCR ||
        mtIn->FormatLength() != kInputFormatSize)
        return E_FAIL;
    // The bitmap header and the tail behind it: a KSCR 24-bit picture with the
    // codec's tail. A geometry whose pictures do not fit the platform's buffer
    // sizes, or a top-down one the codec does not code, is refused.
    if (!ScrIsKscrFormatBlock(VideoHeader(mtIn), kScrBitmapHeaderSize, NULL))
        return E_FAIL;
    return S_OK;
}

HRESULT CScrDecodeFilter::CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut)
{
    // Repeats the input check, so the pair is judged from a valid input whatever was asked before.
    HRESULT hr = CheckInputType(mtIn);
    if (FAILED(hr))
        return hr;
    if (*mtOut->FormatType() != FORMAT_VideoInfo)
        return E_INVALIDARG;
    if (m_inBitCount == 24 && *mtOut->Subtype() != MEDIASUBTYPE_RGB24)
        return E_FAIL;
    // The output's header is read next, so its block must hold at least a full VIDEOINFOHEADER.
    if (mtIn->FormatLength() < kInputFormatSize || mtOut->FormatLength() < sizeof(VIDEOINFOHEADER))
        return E_INVALIDARG;
    const BITMAPINFOHEADER* out = VideoHeader(mtOut);
    // The heights are compared with their sign: for an input of 480, an output of -480 is refused,
    // as the picture is neither flipped nor scaled here.
    if (out->biWidth != m_inWidth || out->biHeight != m_inHeight || out->biBitCount != 24)
        return E_INVALIDARG;
    return S_OK;
}

// Offers a single output type, at position 0. Position 1 and above end the enumeration, and a
// negative position is an error.
HRESULT CScrDecodeFilter::GetMediaType(int iPosition, CMediaType* pMediaType)
{
    if (m_pInput == NULL || !m_pInput->IsConnected() || !IsVideoInfo(m_pInput->CurrentMediaType()))
        return E_UNEXPECTED;
    if (iPosition < 0)
        return E_INVALIDARG;
    if (iPosition > 0)
        return VFW_S_NO_MORE_ITEMS;
    BYTE* pFormat = pMediaType->AllocFormatBuffer(sizeof(VIDEOINFOHEADER));
    if (pFormat == NULL)
        return E_OUTOFMEMORY;
    // Copies the rectangles, bit rate and frame time from the input but leaves the tail behind;
    // the header fields that differ for RGB are overwritten below.
    std::memcpy(pFormat, m_pInput->CurrentMediaType().Format(), sizeof(VIDEOINFOHEADER));
    BITMAPINFOHEADER* header = &reinterpret_cast<VIDEOINFOHEADER*>(pFormat)->bmiHeader;
    // No bytes follow the bitmap header in this shorter block, so its size must be the plain 40.
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = m_inWidth;
    header->biHeight = m_inHeight;
    header->biPlanes = 1;
    header->biBitCount = m_inBitCount;
    header->biCompression = BI_RGB;
    header->biSizeImage = m_inImageSize;
    pMediaType->SetType(&MEDIATYPE_Video);
    pMediaType->SetSubtype(&MEDIASUBTYPE_RGB24);
    pMediaType->SetFormatType(&FORMAT_VideoInfo);
    pMediaType->SetSampleSize(m_inImageSize);
    pMediaType->SetTemporalCompression(FALSE);
    return S_OK;
}

HRESULT CScrDecodeFilter::DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pProp)
{
    if (m_pInput == NULL || !m_pInput->IsConnected() || !IsVideoInfo(m_pInput->CurrentMediaType()))
        return E_UNEXPECTED;
    // The buffer has to hold a whole decoded picture, because Transform refuses a smaller sample.
    return RequestAllocatorBuffers(pAllocator, pProp, 1, static_cast<LONG>(m_inImageSize));
}

HRESULT CScrDecodeFilter::CompleteConnect(PIN_DIRECTION direction, IPin* pPin)
{
    // Only the input connection settles the geometry, so connecting the output leaves the
    // decoder's setup alone. The inner scope releases the lock before the base class is called.
    if (direction == PINDIR_INPUT)
    {
        CAutoLock lock(&m_csCodec);
        m_codec->ScrInitDecoder(m_inWidth, m_inHeight, m_inBitCount);
    }
    return CCodecTransformFilter::CompleteConnect(direction, pPin);
}

HRESULT CScrDecodeFilter::StartStreaming()
{
    CAutoLock lock(&m_csCodec);
    m_codec->ScrStartDecoding();
    return S_OK;
}

HRESULT CScrDecodeFilter::StopStreaming()
{
    CAutoLock lock(&m_csCodec);
    m_codec->ScrStopDecoding();
    return S_OK;
}

HRESULT CScrDecodeFilter::Transform(IMediaSample* pIn, IMediaSample* pOut)
{
    BYTE* pInput = NULL;
    BYTE* pOutput = NULL;
    HRESULT hr = TransformBuffers(pIn, pOut, &pInput, &pOutput);
    if (FAILED(hr))
        return hr;
    const long length = pIn->GetActualDataLength();
    CAutoLock lock(&m_csCodec);
    // IsSyncPoint answers S_FALSE for a difference frame, which is also a success code, hence the
    // comparison with S_OK.
    const uint32_t flags = pIn->IsSyncPoint() == S_OK ? SCR_DECODE_KEYFRAME : 0;
    // Two numbers of at most 11 characters bring the text to 46 bytes with its terminator, so 64
    // is enough.
    char trace[64];
    std::snprintf(trace, sizeof trace, "CompSize = %d,  Flags = %d\n", static_cast<int>(length),
                  static_cast<int>(flags));
    OutputDebugStringA(trace);
    // The codec copies out a whole picture.
    if (pOut->GetSize() < static_cast<long>(m_inImageSize))
        return E_UNEXPECTED;
    // A negative length is passed as 0 instead of turning into a huge unsigned size.
    const int32_t result = m_codec->ScrDecode(reinterpret_cast<const SCR_FRAME*>(pInput), pOutput,
                                              length > 0 ? static_cast<uint32_t>(length) : 0, flags);
    // The codec's results are HRESULTs: a difference frame it could not paint (S_FALSE) is
    // skipped, a key frame too short to paint (SCR_DECODE_SHORTKEYFRAME, a success code) is
    // dropped and the stream goes on, a failure goes upstream.
    if (result != SCR_DECODE_OK)
        return static_cast<HRESULT>(result);
    hr = pOut->SetActualDataLength(static_cast<long>(m_inImageSize));
    if (FAILED(hr))
        return hr;
    // Preroll samples are decoded all the same, since later difference frames build on them;
    // S_FALSE then keeps the picture from being delivered.
    if (pIn->IsPreroll() == S_OK)
        return S_FALSE;
    pOut->SetSyncPoint(TRUE);
    return S_OK;
}

STDMETHODIMP CScrDecodeFilter::GetPages(CAUUID* pPages)
{
    CheckPointer(pPages, E_POINTER);
    return K_ListPropertyPages(pPages, {CLSID_ScrDecoderAboutPage});
}

STDMETHODIMP CScrDecodeFilter::GetFilterName(BSTR* pName)
{
    return K_FilterNameText(kFilterName, pName);
}

// Answers through GetFilterName, so both interfaces give the same text.
HRESULT CScrDecodeFilter::FilterName(BSTR* pName)
{
    return GetFilterName(pName);
}
