/*
 * Supplies the contract tests with records for filters that are made by class id from their own
 * modules, together with the media types their inputs are given. A record holds a pointer to a
 * type builder rather than a type, so the type is made when a test calls the builder. The table is
 * built once and handed out by reference.
 */
#include "ShippedFilterRecords.h"

#include "KqelMediaType.h"
#include "QelParams.h"
#include "ScrFormatTail.h"
#include "ScrKscrSubtype.h"
#include "TestMediaTypes.h"
#include "VexoraCapture.h"

namespace {

const wchar_t kTransformInName[] = L"XForm In";
const wchar_t kTransformOutName[] = L"XForm Out";

// At 24 bits a row takes 64 * 3 = 192 bytes, already a multiple of four, so the rows need no
// padding.
CMediaType SmallRgb24()
{
    CMediaType mt;
    MakeVideoType(&mt, MEDIASUBTYPE_RGB24, 24, BI_RGB, 64, 48, 666666);
    return mt;
}

CMediaType CodedSpeech()
{
    const QEL_FORMAT_BLOCK format = QelBuildFormatBlock(QelBuildCodecParams(1, 22050, 16, 2, 256, 1000), 16000);
    CMediaType mt;
    mt.SetType(&MEDIATYPE_Audio);
    mt.SetSubtype(&MEDIASUBTYPE_KQEL);
    mt.SetFormatType(&FORMAT_WaveFormatEx);
    // SetFormat copies the block, so the local may go out of scope when the type is returned.
    mt.SetFormat(reinterpret_cast<const BYTE*>(&format), sizeof format);
    return mt;
}

// A 64 by 48 picture coded by the screen codec, its format block as the encoder writes it.
CMediaType CodedScreen()
{
    CMediaType mt;
    // One allocation holds both parts, because the codec's tail must follow the video header
    // directly.
    BYTE* pFormat = mt.AllocFormatBuffer(sizeof(VIDEOINFOHEADER) + sizeof(SCR_FORMAT_TAIL));
    // Without memory the type goes back still empty, its major type GUID_NULL, instead of half
    // filled.
    if (pFormat == NULL)
    {
        return mt;
    }
    // Only the header is cleared here, which leaves its rectangles and bit rate zero; the tail is
    // filled separately below.
    ZeroMemory(pFormat, sizeof(VIDEOINFOHEADER));
    VIDEOINFOHEADER* pvi = reinterpret_cast<VIDEOINFOHEADER*>(pFormat);
    // Counted in units of 100 ns: 666666 is about 66.7 ms, or 15 pictures a second.
    pvi->AvgTimePerFrame = 666666;
    pvi->bmiHeader.biSize = kScrBitmapHeaderSize;
    pvi->bmiHeader.biWidth = 64;
    pvi->bmiHeader.biHeight = 48;
    pvi->bmiHeader.biPlanes = 1;
    pvi->bmiHeader.biBitCount = 24;
    pvi->bmiHeader.biCompression = kScrFourCC;
    // The size of the uncompressed picture, 9216 bytes.
    pvi->bmiHeader.biSizeImage = 64 * 48 * 3;
    ScrFillFormatTail(reinterpret_cast<SCR_FORMAT_TAIL*>(pFormat + sizeof(VIDEOINFOHEADER)));
    mt.SetType(&MEDIATYPE_Video);
    mt.SetSubtype(&MEDIASUBTYPE_KSCR);
    mt.SetFormatType(&FORMAT_VideoInfo);
    mt.SetTemporalCompression(TRUE);
    return mt;
}

// The class ids as the modules register them.
constexpr CLSID MakeKovaClsid(unsigned long first)
{
    // The ids differ in their first 32 bits alone.
    return {first, 0x38C5, 0x11D5, {0x91, 0xF6, 0x00, 0x10, 0x4B, 0xDB, 0x8F, 0xF9}};
}

} // namespace

// Kept out of the unnamed namespace because the toolkit's records point to it too.
CMediaType MonoPcm16()
{
    CMediaType mt;
    MakePcmType(&mt, 8000, 1, 16);
    return mt;
}

const std::vector<ShippedFilter>& ShippedFilters()
{
    // The pin's name and its id differ here: QueryPinInfo must report the first string, QueryId
    // the second.
    const PinRecord transformIn = {kTransformInName, L"In", PINDIR_INPUT};
    const PinRecord transformOut = {kTransformOutName, L"Out", PINDIR_OUTPUT};
    // Neither a file source nor a file writer.
    const std::vector<IID> refused = {IID_IFileSourceFilter, IID_IFileSinkFilter};
    // Fields left off the end of a record keep their defaults: no maker, no preparation, and S_OK
    // from the paused graph.
    static const std::vector<ShippedFilter> filters = {
        {"TorvexE",
         TORVEX_DLL_PATH,
         MakeKovaClsid(0xE2B7DBE0),
         {{L"Capture", L"Capture", PINDIR_OUTPUT}},
         MEDIATYPE_Video,
         NULL,
         {},
         refused},
        {"Pallox",
         PALLOX_DLL_PATH,
         MakeKovaClsid(0xE2B7DC23),
         {transformIn, transformOut},
         MEDIATYPE_Video,
         SmallRgb24,
         {},
         refused},
        {"Quenby",
         QUENBY_DLL_PATH,
         MakeKovaClsid(0xE2B7DC46),
         {transformIn, transformOut},
         MEDIATYPE_Video,
         CodedScreen,
         {},
         refused},
        {"Ulvade",
         ULVADE_DLL_PATH,
         MakeKovaClsid(0xE2B7DB74),
         {transformIn, transformOut},
         MEDIATYPE_Audio,
         MonoPcm16,
         {},
         refused},
        {"Tamrin",
         TAMRIN_DLL_PATH,
         MakeKovaClsid(0xE2B7DB79),
         {transformIn, transformOut},
         MEDIATYPE_Audio,
         CodedSpeech,
         {},
         refused},
        {"VexoraResize",
         VEXORA_DLL_PATH,
         CLSID_VexoraResize,
         {transformIn, transformOut},
         MEDIATYPE_Video,
         SmallRgb24,
         {},
         refused},
    };
    return filters;
}

// GoogleTest finds this overload through the argument's type; otherwise it would print the record
// as raw bytes.
void PrintTo(const ShippedFilter& filter, std::ostream* os)
{
    *os << filter.name;
}
