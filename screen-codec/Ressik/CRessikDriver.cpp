#include "CRessikDriver.h"

#include "CRessikAboutBox.h"
#include "CRessikConfigDlg.h"
#include "RessikModule.h"
#include "ScrCodecState.h"
#include "ScrFormatBlock.h"
#include "ScrFormatTail.h"
#include "ScrGeometry.h"

#include <cstring>

namespace {
constexpr DWORD kInfoFlags = VIDCF_TEMPORAL | VIDCF_COMPRESSFRAMES | VIDCF_FASTTEMPORALC | VIDCF_FASTTEMPORALD;
constexpr LRESULT kInfoSize = 568;
constexpr LRESULT kStateSize = sizeof(SCR_CODEC_STATE);
constexpr LRESULT kCompressedFormatSize = kScrBitmapHeaderSize;
constexpr LRESULT kDecodedFormatSize = sizeof(BITMAPINFOHEADER);
constexpr int32_t kDefaultQuality = 2;

static_assert(sizeof(ICINFO) == kInfoSize, "ICINFO is 568 bytes");

bool GetGeometry(const BITMAPINFOHEADER* header, ScrGeometry* geometry)
{
    return ScrGetGeometry(header->biWidth, header->biHeight, header->biBitCount, geometry);
}

// The bitmap header of a format derived from `in`: its size, planes and
// resolution, 24 bits, and the image size of its geometry.
void FillDerivedHeader(const BITMAPINFOHEADER* in, BITMAPINFOHEADER* out, DWORD size, DWORD compression)
{
    ScrGeometry geometry{};
    GetGeometry(in, &geometry);
    out->biSize = size;
    out->biWidth = in->biWidth;
    out->biHeight = in->biHeight;
    out->biPlanes = in->biPlanes;
    out->biBitCount = 24;
    out->biCompression = compression;
    out->biSizeImage = geometry.imageSize;
    out->biXPelsPerMeter = in->biXPelsPerMeter;
    out->biYPelsPerMeter = in->biYPelsPerMeter;
    out->biClrUsed = 0;
    out->biClrImportant = 0;
}
} // namespace

CRessikDriver::CRessikDriver() = default;

void CRessikDriver::RetrieveRegSettings()
{
    m_codec.RetrieveRegSettings(kScrCodecKey);
}

void CRessikDriver::WriteRegSettings()
{
    m_codec.WriteRegSettings(kScrCodecKey);
}

LRESULT CRessikDriver::SaveSettings(void* state, LPARAM size)
{
    const CScrTracer::Call call(m_codec.Tracer(), "SaveSettings");
    if (!state)
        return kStateSize;
    if (size < kStateSize)
        return ICERR_BADSIZE;
    SCR_CODEC_STATE record{KeyFrameSpacing(), QualityFactor()};
    std::memcpy(state, &record, sizeof record);
    return kStateSize;
}

LRESULT CRessikDriver::LoadSettings(const void* state, LPARAM size)
{
    const CScrTracer::Call call(m_codec.Tracer(), "LoadSettings");
    if (!state)
    {
        m_codec.ScrSetKeyFrameSpacing(0);
        m_codec.ScrSetEncodingQuality(kDefaultQuality);
        return ICERR_OK;
    }
    SCR_CODEC_STATE record;
    if (!ScrReadCodecState(state, size, &record))
        return ICERR_BADSIZE;
    m_codec.ScrSetKeyFrameSpacing(record.keyFrameSpacing);
    m_codec.ScrSetEncodingQuality(record.qFactor); // a factor outside 1..9 is refused
    return ICERR_OK;
}

LRESULT CRessikDriver::GetInfo(ICINFO* info, LPARAM size)
{
    const CScrTracer::Call call(m_codec.Tracer(), "GetInfo");
    if (!info || size != kInfoSize)
        return -13;
    info->dwSize = kInfoSize;
    info->fccType = ICTYPE_VIDEO;
    info->fccHandler = kScrFourCC;
    info->dwFlags = kInfoFlags;
    info->dwVersion = 1;
    info->dwVersionICM = ICVERSION;
    lstrcpynW(info->szName, L"Kova-KSCR", ARRAYSIZE(info->szName));
    lstrcpynW(info->szDescription, L"Kova Screen Capture Codec (VFW)", ARRAYSIZE(info->szDescription));
    return kInfoSize;
}

LRESULT CRessikDriver::CheckTransform(const BITMAPINFOHEADER* in, const BITMAPINFOHEADER* out)
{
    const CScrTracer::Call call(m_codec.Tracer(), "CheckTransform");
    if (!in)
        return ICERR_BADPARAM;
    if (in->biCompression != BI_RGB || !GetGeometry(in, nullptr))
        return ICERR_BADFORMAT;
    if (out && out->biCompression != kScrFourCC)
        return ICERR_BADFORMAT;
    return ICERR_OK;
}

LRESULT CRessikDriver::GetFormat(const BITMAPINFOHEADER* in, BITMAPINFOHEADER* out)
{
    const CScrTracer::Call call(m_codec.Tracer(), "GetFormat");
    if (!out)
        return kCompressedFormatSize;
    // Only a format the compressor accepts has a compressed form.
    const LRESULT check = CheckTransform(in, nullptr);
    if (check != ICERR_OK)
        return check;
    FillDerivedHeader(in, out, kScrBitmapHeaderSize, kScrFourCC);
    ScrFillFormatTail(reinterpret_cast<SCR_FORMAT_TAIL*>(out + 1));
    return ICERR_OK;
}

LRESULT CRessikDriver::GetMaxFrameSize(const BITMAPINFOHEADER* in, const BITMAPINFOHEADER* out)
{
    const CScrTracer::Call call(m_codec.Tracer(), "GetMaxFrameSize");
    const LRESULT check = CheckTransform(in, out);
    if (check != ICERR_OK)
        return check;
    ScrGeometry geometry{};
    GetGeometry(in, &geometry);
    return geometry.imageSize;
}

LRESULT CRessikDriver::CompressBegin(const BITMAPINFOHEADER* in, const BITMAPINFOHEADER* out)
{
    if (CheckTransform(in, out) != ICERR_OK)
        return ICERR_BADFORMAT;
    m_codec.ScrInitEncoder(in->biWidth, in->biHeight, in->biBitCount);
    m_codec.ScrStartEncoding();
    return ICERR_OK;
}

LRESULT CRessikDriver::Compress(ICCOMPRESS* params)
{
    if (!params || !params->lpbiOutput || !params->lpOutput || !params->lpInput)
        return ICERR_BADPARAM;
    // A host that asks for a key frame gets one (AVIFile writes its index
    // from its own requests); otherwise the codec follows its spacing.
    if (params->dwFlags & ICCOMPRESS_KEYFRAME)
        m_codec.ScrStartEncoding();
    uint32_t length = 0;
    int keyFrame = FALSE;
    const int32_t result = m_codec.ScrEncode(static_cast<const uint8_t*>(params->lpInput),
                                             static_cast<uint8_t*>(params->lpOutput), &length, &keyFrame);
    // A frame that could not be coded is handed back empty, never reported.
    params->lpbiOutput->biSizeImage = result == SCR_OK ? length : 0;
    // The index flag must say what was coded: hosts (AVIFile among them)
    // preset it when they ask for a key frame, and the codec keeps its own
    // spacing, so a difference frame clears it.
    if (params->lpdwFlags)
    {
        if (result == SCR_OK && keyFrame)
            *params->lpdwFlags = AVIIF_KEYFRAME;
        else
            *params->lpdwFlags &= ~static_cast<DWORD>(AVIIF_KEYFRAME);
    }
    return ICERR_OK;
}

LRESULT CRessikDriver::CompressEnd()
{
    m_codec.ScrStopEncoding();
    return ICERR_OK;
}

LRESULT CRessikDriver::CheckDecompressTransform(const BITMAPINFOHEADER* in, const BITMAPINFOHEADER* out)
{
    const CScrTracer::Call call(m_codec.Tracer(), "CheckDecompressTransform");
    if (!in)
        return ICERR_BADPARAM;
    if (in->biCompression != kScrFourCC || !GetGeometry(in, nullptr))
        return ICERR_BADFORMAT;
    if (out && (out->biCompression != BI_RGB || out->biBitCount != 24 || out->biWidth != in->biWidth ||
                out->biHeight != in->biHeight))
        return ICERR_BADFORMAT;
    return ICERR_OK;
}

LRESULT CRessikDriver::GetDecodedFormat(const BITMAPINFOHEADER* in, BITMAPINFOHEADER* out)
{
    const CScrTracer::Call call(m_codec.Tracer(), "GetDecodedFormat");
    if (!out)
        return kDecodedFormatSize;
    const LRESULT check = CheckDecompressTransform(in, nullptr);
    if (check != ICERR_OK)
        return check;
    FillDerivedHeader(in, out, sizeof(BITMAPINFOHEADER), BI_RGB);
    return ICERR_OK;
}

LRESULT CRessikDriver::DecompressBegin(const BITMAPINFOHEADER* in, const BITMAPINFOHEADER* out)
{
    if (CheckDecompressTransform(in, out) != ICERR_OK)
        return ICERR_BADFORMAT;
    m_codec.ScrInitDecoder(in->biWidth, in->biHeight, in->biBitCount);
    m_codec.ScrStartDecoding();
    return ICERR_OK;
}

LRESULT CRessikDriver::Decompress(DWORD flags, const BITMAPINFOHEADER* in, const void* inData,
                                  const BITMAPINFOHEADER* out, void* outData)
{
    const LRESULT check = CheckDecompressTransform(in, out);
    if (check != ICERR_OK)
        return check;
    const uint32_t keyFlag = (flags & ICDECOMPRESS_NOTKEYFRAME) ? 0 : SCR_DECODE_KEYFRAME;
    // A frame the codec cannot decode is not reported; the output keeps what
    // the codec left there.
    m_codec.ScrDecode(static_cast<const SCR_FRAME*>(inData), static_cast<uint8_t*>(outData), in->biSizeImage, keyFlag);
    return (flags & ICDECOMPRESS_PREROLL) ? ICERR_DONTDRAW : ICERR_OK;
}

LRESULT CRessikDriver::DecompressEnd()
{
    return m_codec.ScrStopDecoding();
}

LRESULT CRessikDriver::AboutDlg(HWND parent)
{
    const CScrTracer::Call call(m_codec.Tracer(), "AboutDlg");
    if (parent == reinterpret_cast<HWND>(-1))
        return ICERR_OK;
    CRessikAboutBox::Show(RessikModuleHandle(), parent);
    return ICERR_OK;
}

LRESULT CRessikDriver::ConfigDlg(HWND parent)
{
    const CScrTracer::Call call(m_codec.Tracer(), "ConfigDlg");
    if (parent == reinterpret_cast<HWND>(-1))
        return ICERR_OK;
    // The stored settings replace any given through the state messages. They
    // go in through the codec's setters: a spacing below the frames already
    // coded since the last key frame then makes the next frame a key frame,
    // instead of leaving the counter past the spacing for the rest of the run.
    CScrCodec stored;
    stored.RetrieveRegSettings(kScrCodecKey);
    int32_t spacing = 0;
    uint8_t quality = 0;
    stored.ScrGetKeyFrameSpacing(&spacing);
    stored.ScrGetEncodingQuality(&quality);
    SetSettings(spacing, quality);
    if (CRessikConfigDlg::Show(RessikModuleHandle(), parent, this))
        WriteRegSettings();
    return ICERR_OK;
}

int32_t CRessikDriver::KeyFrameSpacing()
{
    int32_t spacing = 0;
    m_codec.ScrGetKeyFrameSpacing(&spacing);
    return spacing;
}

uint8_t CRessikDriver::QualityFactor()
{
    uint8_t quality = 0;
    m_codec.ScrGetEncodingQuality(&quality);
    return quality;
}

void CRessikDriver::SetSettings(int32_t keyFrameSpacing, uint8_t qualityFactor)
{
    m_codec.ScrSetKeyFrameSpacing(keyFrameSpacing);
    m_codec.ScrSetEncodingQuality(qualityFactor);
}
