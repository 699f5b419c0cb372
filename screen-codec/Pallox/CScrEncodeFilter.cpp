/*
 * Compresses 24-bit RGB pictures into KSCR frames inside a DirectShow graph. Connecting the input
 * pin sizes the codec, StartStreaming and StopStreaming bracket the run, and Transform codes one
 * sample at a time into a buffer negotiated from the input picture size. The settings interfaces
 * all end in the same few setters and getters, which take m_csCodec as Transform does, so a change
 * falls between two frames. INI file, registry, memory block and stream are different carriers for
 * one pair of values, key frame spacing and quality factor. The constructor loads that pair from
 * the registry and the destructor stores it back.
 */
#include "CScrEncodeFilter.h"

#include "FilterNameText.h"
#include "PropertyPageList.h"
#include "ScrCodecState.h"
#include "ScrFormatBlock.h"
#include "ScrFormatTail.h"
#include "ScrGeometry.h"
#include "ScrKscrSubtype.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {
const WCHAR kFilterName[] = L"Kova Screen Capture Encoder";
// Names the section in exported INI files; ExportSettings and ImportSettings must agree on it, and
// changing it cuts off files already written.
const char kIniSection[] = "Kova Screen Capture Encoder";
const WCHAR kVersionText[] = L"1.0";
const WCHAR kDescriptionText[] = L"Screen capture compression";
// The codec's tail sits directly behind the video info header: 88 bytes plus 12 give the 100 that
// GetMediaType allocates and CheckTransform demands.
constexpr DWORD kOutputFormatSize = sizeof(VIDEOINFOHEADER) + sizeof(SCR_FORMAT_TAIL);
constexpr LONG kDefaultQualityLevel = 2;

// Both sizes are part of the media type other filters see, so a changed packing or tail must stop
// the build.
static_assert(sizeof(VIDEOINFOHEADER) == 88, "the video info header is 88 bytes");
static_assert(kOutputFormatSize == 100, "the KSCR format block is 100 bytes");

// Only casts: the caller must already have checked that the format is FORMAT_VideoInfo and at
// least one VIDEOINFOHEADER long.
const BITMAPINFOHEADER* VideoHeader(const CMediaType* pmt)
{
    return &reinterpret_cast<const VIDEOINFOHEADER*>(pmt->Format())->bmiHeader;
}

// A wide text into a caller's buffer of *pcb bytes, or its size in bytes.
void CopyInfoText(const WCHAR* text, LPWSTR buffer, int* pcb)
{
    // Counts the terminator, so "1.0" reports 4 characters, 8 bytes.
    const int bytes = static_cast<int>((lstrlenW(text) + 1) * sizeof(WCHAR));
    if (buffer == NULL)
    {
        if (pcb != NULL)
            *pcb = bytes;
        return;
    }
    if (pcb == NULL || *pcb < static_cast<int>(sizeof(WCHAR)))
        return;
    // lstrcpynW counts characters and terminates within them: with *pcb at 6 the limit is 3, and
    // "1.0" arrives as "1." plus the terminator.
    lstrcpynW(buffer, text, *pcb / static_cast<int>(sizeof(WCHAR)));
}

std::string AnsiFileName(BSTR name)
{
    if (name == NULL)
        return {};
    // With -1 as source length the result includes the terminator: "a.ini" gives 6. The string is
    // made that long for the second call, then cut to 5 so that its size matches the text.
    const int length = WideCharToMultiByte(CP_ACP, 0, name, -1, NULL, 0, NULL, NULL);
    if (length <= 0)
        return {};
    std::string ansi(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, name, -1, &ansi[0], length, NULL, NULL);
    ansi.resize(static_cast<size_t>(length - 1));
    return ansi;
}
} // namespace

// {E2B7DC24-38C5-11D5-91F6-00104BDB8FF9}
const CLSID CLSID_ScrEncoderPropertyPage = {
    0xE2B7DC24, 0x38C5, 0x11D5, {0x91, 0xF6, 0x00, 0x10, 0x4B, 0xDB, 0x8F, 0xF9}};
// {E2B7DC26-38C5-11D5-91F6-00104BDB8FF9}
const CLSID CLSID_ScrEncoderAboutPage = {0xE2B7DC26, 0x38C5, 0x11D5, {0x91, 0xF6, 0x00, 0x10, 0x4B, 0xDB, 0x8F, 0xF9}};

CUnknown* CALLBACK CScrEncodeFilter::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr)
{
    return CreatedObject(new (std::nothrow) CScrEncodeFilter(pUnk, phr), phr);
}

// A constructor cannot return a failure, so a codec that could not be allocated is reported
// through phr and leaves m_codec empty.
CScrEncodeFilter::CScrEncodeFilter(LPUNKNOWN pUnk, HRESULT* phr)
    : CCodecTransformFilter(NAME("Kova Screen Capture Encoder"), pUnk, CLSID_TorvexEncoder, phr),
      CPersistStream(pUnk, phr), CCodecCommonImp(this), CCodecPinFactsImpl(this), m_codec(new (std::nothrow) CScrCodec),
      m_qualityLevel(kDefaultQualityLevel)
{
    if (!m_codec)
    {
        *phr = E_OUTOFMEMORY;
        return;
    }
    m_codec->RetrieveRegSettings(kScrCodecKey);
}

// The codec is missing if its allocation failed in the constructor, hence the test. Otherwise the
// current settings go to the key from which the next instance starts.
CScrEncodeFilter::~CScrEncodeFilter()
{
    if (m_codec)
        m_codec->WriteRegSettings(kScrCodecKey);
}

// The class has several COM bases, each with its own vtable, so each interface is cast explicitly
// before it is handed out. A new interface needs its own line here; unknown ids go on to the base
// filter.
STDMETHODIMP CScrEncodeFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IKMAVBase)
        return GetInterface(static_cast<IKMAVBase*>(this), ppv);
    if (riid == IID_ITorvexEncoder)
        return GetInterface(static_cast<ITorvexEncoder*>(this), ppv);
    if (riid == IID_IPersistStream)
        return GetInterface(static_cast<IPersistStream*>(this), ppv);
    if (riid == IID_ISpecifyPropertyPages)
        return GetInterface(static_cast<ISpecifyPropertyPages*>(this), ppv);
    if (riid == IID_IAMVideoCompression)
        return GetInterface(static_cast<IAMVideoCompression*>(this), ppv);
    if (riid == IID_IKMMCommon)
        return GetInterface(static_cast<IKMMCommon*>(this), ppv);
    return CCodecTransformFilter::NonDelegatingQueryInterface(riid, ppv);
}

// Both the filter side and the persistence side need a class id; this single override answers for
// both with the base filter's.
STDMETHODIMP CScrEncodeFilter::GetClassID(CLSID* pClsID)
{
    return CCodecTransformFilter::GetClassID(pClsID);
}

// The order matters: format type and length are checked before VideoHeader reads the block. A
// wrong format type gives E_INVALIDARG, everything else refused gives E_FAIL.
HRESULT CScrEncodeFilter::CheckInputType(const CMediaType* mtIn)
{
    if (*mtIn->FormatType() != FORMAT_VideoInfo)
        return E_INVALIDARG;
    if (*mtIn->Type() != MEDIATYPE_Video || *mtIn->Subtype() != MEDIASUBTYPE_RGB24 ||
        mtIn->FormatLength() < sizeof(VIDEOINFOHEADER))
        return E_FAIL;
    // Only a bottom-up picture whose sizes fit is taken: the codec codes no
    // other (a top-down one would come out as empty frames).
    const BITMAPINFOHEADER* header = VideoHeader(mtIn);
    if (!ScrGetGeometry(header->biWidth, header->biHeight, header->biBitCount, NULL))
        return E_FAIL;
    return S_OK;
}

// Checks the input again, then compares the output with the m_in* values the filter holds rather
// than with mtIn. The length check has to precede VideoHeader(mtOut), and it asks for the full 100
// bytes, tail included.
HRESULT CScrEncodeFilter::CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut)
{
    HRESULT hr = CheckInputType(mtIn);
    if (FAILED(hr))
        return hr;
    if (*mtOut->FormatType() != FORMAT_VideoInfo)
        return E_INVALIDARG;
    if (m_inBitCount == 24 && *mtOut->Subtype() != MEDIASUBTYPE_KSCR)
        return E_FAIL;
    if (mtIn->FormatLength() < sizeof(VIDEOINFOHEADER) || mtOut->FormatLength() < kOutputFormatSize)
        return E_INVALIDARG;
    const BITMAPINFOHEADER* out = VideoHeader(mtOut);
    if (out->biWidth != m_inWidth || out->biHeight != m_inHeight)
        return E_INVALIDARG;
    return S_OK;
}

// Offers exactly one type, at position 0, built from the connected input; a negative position is
// an error and a higher one ends the enumeration. Without an input connection there is nothing to
// derive it from.
HRESULT CScrEncodeFilter::GetMediaType(int iPosition, CMediaType* pMediaType)
{
    if (m_pInput == NULL || !m_pInput->IsConnected())
        return E_UNEXPECTED;
    const CMediaType& mtIn = m_pInput->CurrentMediaType();
    if (*mtIn.Type() != MEDIATYPE_Video || *mtIn.FormatType() != FORMAT_VideoInfo)
        return E_UNEXPECTED;
    if (iPosition < 0)
        return E_INVALIDARG;
    if (iPosition > 0)
        return VFW_S_NO_MORE_ITEMS;
    BYTE* pFormat = pMediaType->AllocFormatBuffer(kOutputFormatSize);
    if (pFormat == NULL)
        return E_OUTOFMEMORY;
    // The allocated block is not cleared, and the fields not set below, such as the source and
    // target rectangles, have to be zero.
    std::memset(pFormat, 0, kOutputFormatSize);
    // The frame duration travels on: the platform's AVI mux derives the
    // stream's rate from it and cannot take a stream without one.
    VIDEOINFOHEADER* pvi = reinterpret_cast<VIDEOINFOHEADER*>(pFormat);
    pvi->AvgTimePerFrame = reinterpret_cast<const VIDEOINFOHEADER*>(mtIn.Format())->AvgTimePerFrame;
    BITMAPINFOHEADER* header = &pvi->bmiHeader;
    header->biSize = kScrBitmapHeaderSize;
    header->biWidth = m_inWidth;
    header->biHeight = m_inHeight;
    header->biPlanes = 1;
    header->biBitCount = m_inBitCount;
    header->biCompression = kScrFourCC;
    header->biSizeImage = m_inImageSize;
    ScrFillFormatTail(reinterpret_cast<SCR_FORMAT_TAIL*>(pFormat + sizeof(VIDEOINFOHEADER)));
    pMediaType->SetType(&MEDIATYPE_Video);
    pMediaType->SetSubtype(&MEDIASUBTYPE_KSCR);
    pMediaType->SetFormatType(&FORMAT_VideoInfo);
    pMediaType->SetSampleSize(m_inImageSize + 28);
    // Frames may depend on earlier ones, so downstream must rely on the sync points that Transform
    // sets.
    pMediaType->SetTemporalCompression(TRUE);
    return S_OK;
}

// Asks for a single buffer whose size follows from the input picture, which is why the input must
// be connected first.
HRESULT CScrEncodeFilter::DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pProp)
{
    if (m_pInput == NULL || !m_pInput->IsConnected())
        return E_UNEXPECTED;
    return RequestAllocatorBuffers(pAllocator, pProp, 1, static_cast<LONG>(ScrEncoderBufferSize(m_inImageSize)));
}

// The input connection fixes width, height and depth, so the codec is set up here, before any
// streaming. An output connection goes straight to the base class.
HRESULT CScrEncodeFilter::CompleteConnect(PIN_DIRECTION direction, IPin* pPin)
{
    if (direction == PINDIR_INPUT)
    {
        CAutoLock lock(&m_csCodec);
        m_codec->ScrInitEncoder(m_inWidth, m_inHeight, m_inBitCount);
    }
    return CCodecTransformFilter::CompleteConnect(direction, pPin);
}

// Holds the codec lock like Transform, so that the start cannot overlap a frame or a settings
// change.
HRESULT CScrEncodeFilter::StartStreaming()
{
    CAutoLock lock(&m_csCodec);
    m_codec->ScrStartEncoding();
    return S_OK;
}

HRESULT CScrEncodeFilter::StopStreaming()
{
    CAutoLock lock(&m_csCodec);
    m_codec->ScrStopEncoding();
    return S_OK;
}

// Codes one picture. A picture that cannot be coded does not stop the graph: it goes on as an
// empty sample with S_OK, and only buffer or sample errors are returned.
HRESULT CScrEncodeFilter::Transform(IMediaSample* pIn, IMediaSample* pOut)
{
    BYTE* pInput = NULL;
    BYTE* pOutput = NULL;
    HRESULT hr = TransformBuffers(pIn, pOut, &pInput, &pOutput);
    if (FAILED(hr))
        return hr;
    CAutoLock lock(&m_csCodec);
    uint32_t length = 0;
    int keyFrame = FALSE;
    // The codec reads a whole picture and writes up to one: a sample shorter
    // than the connected format, or an output buffer smaller than a picture,
    // is delivered empty instead of being read or written past.
    const bool fits = pIn->GetActualDataLength() >= static_cast<long>(m_inImageSize) &&
                      pOut->GetSize() >= static_cast<long>(m_inImageSize);
    // With m_inImageSize at 230400, a sample of 230399 bytes never reaches the codec and takes the
    // failure path.
    const int32_t result = fits ? m_codec->ScrEncode(pInput, pOutput, &length, &keyFrame) : SCR_FAILED;
    if (result != SCR_OK)
    {
        // The codec may have touched both values before failing, so they are reset to give an
        // empty sample without a sync point.
        length = 0;
        keyFrame = FALSE;
    }
    hr = pOut->SetActualDataLength(static_cast<long>(length));
    if (FAILED(hr))
        return hr;
    // Set in both cases because allocators reuse samples, and a flag left from an earlier key
    // frame would mark a delta frame as one.
    pOut->SetSyncPoint(keyFrame ? TRUE : FALSE);
    return S_OK;
}

STDMETHODIMP CScrEncodeFilter::GetPages(CAUUID* pPages)
{
    CheckPointer(pPages, E_POINTER);
    return K_ListPropertyPages(pPages, {CLSID_ScrEncoderPropertyPage, CLSID_ScrEncoderAboutPage});
}

STDMETHODIMP CScrEncodeFilter::GetFilterName(BSTR* pName)
{
    return K_FilterNameText(kFilterName, pName);
}

HRESULT CScrEncodeFilter::FilterName(BSTR* pName)
{
    return GetFilterName(pName);
}

// IAMVideoCompression

STDMETHODIMP CScrEncodeFilter::put_KeyFrameRate(long KeyFrameRate)
{
    CAutoLock lock(&m_csCodec);
    m_codec->ScrSetKeyFrameSpacing(KeyFrameRate);
    return S_OK;
}

STDMETHODIMP CScrEncodeFilter::get_KeyFrameRate(long* pKeyFrameRate)
{
    CheckPointer(pKeyFrameRate, E_POINTER);
    CAutoLock lock(&m_csCodec);
    // The codec writes an int32_t while the interface takes a long; the two are distinct types
    // even where their sizes match.
    int32_t spacing = 0;
    m_codec->ScrGetKeyFrameSpacing(&spacing);
    *pKeyFrameRate = spacing;
    return S_OK;
}

STDMETHODIMP CScrEncodeFilter::put_PFramesPerKeyFrame(long)
{
    return E_NOTIMPL;
}

STDMETHODIMP CScrEncodeFilter::get_PFramesPerKeyFrame(long*)
{
    return E_NOTIMPL;
}

// Maps 0.0..1.0 onto levels 9..0, where 0 is best, and cuts off the fraction: 0.5 gives 4.5,
// stored as 4. A negative value selects the default level 2.
STDMETHODIMP CScrEncodeFilter::put_Quality(double Quality)
{
    m_qualityLevel = Quality < 0 ? kDefaultQualityLevel : static_cast<BYTE>(static_cast<int>(9 - Quality * 9));
    return S_OK;
}

// The inverse of put_Quality up to its rounding: level 4 reads back as 5/9, about 0.56, and the
// default 2 as 7/9, about 0.78.
STDMETHODIMP CScrEncodeFilter::get_Quality(double* pQuality)
{
    CheckPointer(pQuality, E_POINTER);
    *pQuality = (9.0 - m_qualityLevel) / 9.0;
    return S_OK;
}

STDMETHODIMP CScrEncodeFilter::put_WindowSize(DWORDLONG)
{
    return E_NOTIMPL;
}

STDMETHODIMP CScrEncodeFilter::get_WindowSize(DWORDLONG*)
{
    return E_NOTIMPL;
}

// Every output is optional. For the texts, a NULL buffer asks for the size needed, as CopyInfoText
// does it.
STDMETHODIMP CScrEncodeFilter::GetInfo(LPWSTR pszVersion, int* pcbVersion, LPWSTR pszDescription, int* pcbDescription,
                                       long* pDefaultKeyFrameRate, long* pDefaultPFramesPerKey, double* pDefaultQuality,
                                       long* pCapabilities)
{
    CopyInfoText(kVersionText, pszVersion, pcbVersion);
    CopyInfoText(kDescriptionText, pszDescription, pcbDescription);
    if (pDefaultKeyFrameRate != NULL)
        *pDefaultKeyFrameRate = 0;
    if (pDefaultPFramesPerKey != NULL)
        *pDefaultPFramesPerKey = -1;
    if (pDefaultQuality != NULL)
        *pDefaultQuality = 2.0;
    // Names only what can be set here; the P-frame and window size calls answer E_NOTIMPL.
    if (pCapabilities != NULL)
        *pCapabilities = CompressionCaps_CanQuality | CompressionCaps_CanKeyFrame;
    return S_OK;
}

// Accepted without effect, as is OverrideFrameSize: the request is not passed to the codec.
STDMETHODIMP CScrEncodeFilter::OverrideKeyFrame(long)
{
    return S_OK;
}

STDMETHODIMP CScrEncodeFilter::OverrideFrameSize(long, long)
{
    return S_OK;
}

STDMETHODIMP CScrEncodeFilter::get_KeyFrameSpace(LONG* pVal)
{
    return get_KeyFrameRate(pVal);
}

STDMETHODIMP CScrEncodeFilter::put_KeyFrameSpace(LONG newVal)
{
    return put_KeyFrameRate(newVal);
}

STDMETHODIMP CScrEncodeFilter::get_QFactor(BYTE* pVal)
{
    CheckPointer(pVal, E_POINTER);
    CAutoLock lock(&m_csCodec);
    m_codec->ScrGetEncodingQuality(pVal);
    return S_OK;
}

STDMETHODIMP CScrEncodeFilter::put_QFactor(BYTE newVal)
{
    // A factor outside 1..9 leaves the current one.
    CAutoLock lock(&m_csCodec);
    m_codec->ScrSetEncodingQuality(newVal);
    return S_OK;
}

// IKMMCommon settings

STDMETHODIMP CScrEncodeFilter::ExportSettings(BSTR FileName)
{
    return GuardedCall([&]() -> HRESULT {
        // A name without a path ends up in the Windows directory, as the profile functions resolve
        // it.
        const std::string file = AnsiFileName(FileName);
        LONG spacing = 0;
        BYTE quality = 0;
        get_KeyFrameSpace(&spacing);
        get_QFactor(&quality);
        // A NULL key deletes the whole section, so no old entry survives next to the new ones. It
        // also shows early whether the file can be written.
        if (!WritePrivateProfileStringA(kIniSection, NULL, NULL, file.c_str()))
            return E_FAIL;
        // The longest 32-bit value, -2147483648, takes 11 characters and a terminator, so 16 are
        // enough.
        char spacingText[16];
        std::snprintf(spacingText, sizeof spacingText, "%ld", static_cast<long>(spacing));
        const char qualityText[2] = {static_cast<char>(quality), '\0'};
        if (!WritePrivateProfileStringA(kIniSection, "KeyFrameSpace", spacingText, file.c_str()) ||
            !WritePrivateProfileStringA(kIniSection, "QFactor", qualityText, file.c_str()))
            return E_FAIL;
        return S_OK;
    });
}

STDMETHODIMP CScrEncodeFilter::ImportSettings(BSTR FileName)
{
    return GuardedCall([&]() -> HRESULT {
        const std::string file = AnsiFileName(FileName);
        char text[80] = {};
        GetPrivateProfileStringA(kIniSection, "KeyFrameSpace", "Error", text, sizeof text, file.c_str());
        if (text[0] == '\0')
            return E_FAIL;
        HRESULT hr = put_KeyFrameSpace(std::atol(text));
        if (FAILED(hr))
            return hr;
        GetPrivateProfileStringA(kIniSection, "QFactor", "Error", text, sizeof text, file.c_str());
        if (text[0] == '\0')
            return E_FAIL;
        hr = put_QFactor(static_cast<BYTE>(text[0]));
        return FAILED(hr) ? hr : S_OK;
    });
}

STDMETHODIMP CScrEncodeFilter::LoadSettings()
{
    return GuardedCall([&]() -> HRESULT {
        // Through the setters, so a lower spacing makes the next frame a key frame.
        CScrCodec stored;
        // Read into a temporary codec, so the running one is touched only by the setters, under
        // their lock.
        stored.RetrieveRegSettings(kScrCodecKey);
        int32_t spacing = 0;
        uint8_t quality = 0;
        stored.ScrGetKeyFrameSpacing(&spacing);
        stored.ScrGetEncodingQuality(&quality);
        put_KeyFrameSpace(spacing);
        put_QFactor(quality);
        return S_OK;
    });
}

// Writes the registry at once instead of waiting for the destructor; the lock keeps both values
// steady meanwhile.
STDMETHODIMP CScrEncodeFilter::CommitSettings()
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_csCodec);
        m_codec->WriteRegSettings(kScrCodecKey);
        return S_OK;
    });
}

STDMETHODIMP CScrEncodeFilter::LoadFromMemory(BYTE* pMem)
{
    CheckPointer(pMem, E_POINTER);
    return GuardedCall([&]() -> HRESULT {
        // The block is the caller's: its size is the record's.
        SCR_CODEC_STATE state;
        ScrReadCodecState(pMem, sizeof state, &state);
        const HRESULT hr = put_KeyFrameSpace(state.keyFrameSpacing);
        if (FAILED(hr))
            return hr;
        return put_QFactor(state.qFactor);
    });
}

// Used in two steps: a NULL pMem returns the record size in lSize, then a second call fills the
// block. That second call does not look at lSize, so the block must hold the whole record.
STDMETHODIMP CScrEncodeFilter::WriteToMemory(BYTE* pMem, LONG* lSize)
{
    if (pMem == NULL)
    {
        CheckPointer(lSize, E_POINTER);
        *lSize = sizeof(SCR_CODEC_STATE);
        return S_OK;
    }
    return GuardedCall([&]() -> HRESULT {
        SCR_CODEC_STATE state{};
        LONG spacing = 0;
        get_KeyFrameSpace(&spacing);
        get_QFactor(&state.qFactor);
        state.keyFrameSpacing = spacing;
        std::memcpy(pMem, &state, sizeof state);
        return S_OK;
    });
}

// IPersistStream

HRESULT CScrEncodeFilter::WriteToStream(IStream* pStream)
{
    CheckPointer(pStream, E_POINTER);
    SCR_CODEC_STATE state{};
    LONG spacing = 0;
    get_KeyFrameSpace(&spacing);
    get_QFactor(&state.qFactor);
    state.keyFrameSpacing = spacing;
    return pStream->Write(&state, sizeof state, NULL);
}

// Whether the record is usable is decided by the bytes that arrived, not by the result of Read. A
// short read can still count as success there, so that case is turned into E_FAIL, and the
// settings stay as they were.
HRESULT CScrEncodeFilter::ReadFromStream(IStream* pStream)
{
    CheckPointer(pStream, E_POINTER);
    BYTE record[sizeof(SCR_CODEC_STATE)] = {};
    ULONG read = 0;
    const HRESULT hr = pStream->Read(record, sizeof record, &read);
    SCR_CODEC_STATE state{};
    if (!ScrReadCodecState(record, read, &state))
        return FAILED(hr) ? hr : E_FAIL;
    put_KeyFrameSpace(state.keyFrameSpacing);
    put_QFactor(state.qFactor);
    return S_OK;
}
