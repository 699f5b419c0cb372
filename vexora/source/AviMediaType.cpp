#include "AviMediaType.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "AviStreamChecks.h"
#include "AviStreamData.h"
#include "RiffFields.h"
#include "RgbSubtype.h"

namespace {

const uint32_t kVideo = 0x73646976; // 'vids'
const uint32_t kAudio = 0x73647561; // 'auds'

// The media subtype of a FOURCC or format tag: the code in the common base GUID.
GUID CodeSubtype(uint32_t code)
{
    return {code, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
}

// Uncompressed pictures of 8 bits and more are offered; 1- and 4-bit ones are not.
const GUID* RgbSubtype(WORD bitCount)
{
    return bitCount >= 8 ? K_RgbSubtype(bitCount) : NULL;
}

// The subtype a BI_BITFIELDS picture is offered as; NULL for masks no RGB subtype has.
const GUID* BitfieldsSubtype(AviBitfields layout)
{
    switch (layout)
    {
    case AviBitfields::Rgb565:
        return &MEDIASUBTYPE_RGB565;
    case AviBitfields::Rgb555:
        return &MEDIASUBTYPE_RGB555;
    case AviBitfields::Rgb32:
        return &MEDIASUBTYPE_RGB32;
    case AviBitfields::None:
        break;
    }
    return NULL;
}

// An uncompressed picture's fixed-size type: every frame holds the whole picture.
void SetUncompressed(VIDEOINFOHEADER& info, const GUID* subtype, CMediaType& type)
{
    // Checked by IsOfferableStream: the picture fits a sample and every frame holds it.
    const BITMAPINFOHEADER& header = info.bmiHeader;
    const uint64_t image = DibImageBytes(header.biWidth, header.biHeight, header.biBitCount);
    info.bmiHeader.biSizeImage = std::max<DWORD>(header.biSizeImage, static_cast<DWORD>(image));
    type.SetSubtype(subtype);
    type.SetTemporalCompression(FALSE);
    type.SetSampleSize(static_cast<ULONG>(image));
}

// The format block of a picture as the file holds it: the codec's own header, with whatever it
// keeps behind its first 40 bytes, and the colour table where its size places it (all checked to
// lie inside the block by IsOfferableStream). A deeper picture's optimising table that the block
// does not hold is not claimed.
BYTE* CodedFormat(const AviStream& stream, CMediaType& type)
{
    const ULONG length = static_cast<ULONG>(offsetof(VIDEOINFOHEADER, bmiHeader) + stream.format.size());
    BYTE* block = type.AllocFormatBuffer(length);
    if (block == NULL)
    {
        return NULL;
    }
    std::memset(block, 0, length);
    std::memcpy(block + offsetof(VIDEOINFOHEADER, bmiHeader), stream.format.data(), stream.format.size());
    DibColourTable table;
    DibColourTableOf(stream.format.data(), stream.format.size(), table);
    BITMAPINFOHEADER& bih = reinterpret_cast<VIDEOINFOHEADER*>(block)->bmiHeader;
    if (table.entries == 0 && bih.biClrUsed != 0)
    {
        bih.biClrUsed = 0;
        bih.biClrImportant = 0;
    }
    return block;
}

// The format block of an uncompressed picture, in the one layout every renderer and the colour
// converter read alike: a 40-byte header, then the three masks of a BI_BITFIELDS picture (written
// in when the file stores none), then an 8-bit picture's colour table, moved from behind the
// file's own header, however large that is. A deeper picture's optimising table, which only a
// palette display would use, is not carried.
BYTE* UncompressedFormat(const AviStream& stream, AviBitfields layout, CMediaType& type)
{
    // Found: IsOfferableStream let the block through.
    DibColourTable table;
    DibColourTableOf(stream.format.data(), stream.format.size(), table);
    const uint32_t bitCount = LeU16(stream.format.data() + 14);
    const uint32_t entries = bitCount <= 8 ? table.entries : 0;
    const size_t masksBytes = layout != AviBitfields::None ? 3 * sizeof(DWORD) : 0;
    const size_t tableBytes = size_t{entries} * sizeof(RGBQUAD);
    const size_t header = offsetof(VIDEOINFOHEADER, bmiHeader);
    const ULONG length = static_cast<ULONG>(header + sizeof(BITMAPINFOHEADER) + masksBytes + tableBytes);
    BYTE* block = type.AllocFormatBuffer(length);
    if (block == NULL)
    {
        return NULL;
    }
    std::memset(block, 0, length);
    std::memcpy(block + header, stream.format.data(), sizeof(BITMAPINFOHEADER));
    BITMAPINFOHEADER& bih = reinterpret_cast<VIDEOINFOHEADER*>(block)->bmiHeader;
    bih.biSize = sizeof(BITMAPINFOHEADER);
    BYTE* after = block + header + sizeof(BITMAPINFOHEADER);
    if (layout != AviBitfields::None)
    {
        uint32_t masks[3] = {};
        BitfieldsMasks(layout, masks);
        std::memcpy(after, masks, sizeof(masks));
        after += sizeof(masks);
    }
    std::memcpy(after, stream.format.data() + table.offset, tableBytes);
    // The header says what the block holds: no more entries than it carries.
    bih.biClrUsed = bih.biClrUsed == 0 ? 0 : entries;
    bih.biClrImportant = std::min<DWORD>(bih.biClrImportant, entries);
    return block;
}

// The format block of an 8-bit picture the source decodes itself (IsDecodedIndexedStream): the
// 24-bit RGB picture it delivers, bottom-up, behind a 40-byte header; NULL when that picture
// would not fit a sample, or for a run-length picture whose rows do not run bottom-up.
BYTE* DecodedFormat(const AviStream& stream, CMediaType& type)
{
    const int32_t width = static_cast<int32_t>(LeU32(stream.format.data() + 4));
    const int32_t height = static_cast<int32_t>(LeU32(stream.format.data() + 8));
    if (DibImageBytes(width, height, 24) == 0 || (IsRle8Stream(stream) && height < 0))
    {
        return NULL;
    }
    BYTE* block = type.AllocFormatBuffer(sizeof(VIDEOINFOHEADER));
    if (block == NULL)
    {
        return NULL;
    }
    std::memset(block, 0, sizeof(VIDEOINFOHEADER));
    BITMAPINFOHEADER& bih = reinterpret_cast<VIDEOINFOHEADER*>(block)->bmiHeader;
    bih.biSize = sizeof(BITMAPINFOHEADER);
    bih.biWidth = width;
    // Checked above: a height of least long gives no picture.
    bih.biHeight = height < 0 ? -height : height;
    bih.biPlanes = 1;
    bih.biBitCount = 24;
    bih.biCompression = BI_RGB;
    return block;
}

HRESULT VideoType(const AviStream& stream, CMediaType& type)
{
    // Checked by IsOfferableStream: the block holds the header and its colour table.
    const uint32_t compression = LeU32(stream.format.data() + 16);
    const bool bitfields = compression == BI_BITFIELDS;
    // RGB565 keeps BI_BITFIELDS with its three masks after the header; the masks BI_RGB means at
    // the depth (5-5-5, 8-8-8) are offered as BI_RGB, which every renderer takes.
    const AviBitfields layout = bitfields ? BitfieldsLayout(stream.format) : AviBitfields::None;
    const bool uncompressed = compression == BI_RGB || bitfields;
    const bool decoded = IsDecodedIndexedStream(stream);
    BYTE* block = decoded        ? DecodedFormat(stream, type)
                  : uncompressed ? UncompressedFormat(stream, layout, type)
                                 : CodedFormat(stream, type);
    if (block == NULL && decoded)
    {
        return VFW_E_INVALID_MEDIA_TYPE;
    }
    if (block == NULL)
    {
        return E_OUTOFMEMORY;
    }
    auto* info = reinterpret_cast<VIDEOINFOHEADER*>(block);
    if (stream.rate != 0)
    {
        info->AvgTimePerFrame = static_cast<REFERENCE_TIME>(10000000.0 * stream.scale / stream.rate + 0.5);
    }
    const BITMAPINFOHEADER& header = info->bmiHeader;
    type.SetType(&MEDIATYPE_Video);
    type.SetFormatType(&FORMAT_VideoInfo);
    if (header.biCompression == BI_RGB)
    {
        const GUID* subtype = RgbSubtype(header.biBitCount);
        if (subtype == NULL)
        {
            return VFW_E_INVALID_MEDIA_TYPE;
        }
        SetUncompressed(*info, subtype, type);
        return S_OK;
    }
    if (bitfields)
    {
        // Uncompressed too: handed to a decoder, the picture would reach one that takes the
        // code 3 for its own compressed format.
        const GUID* subtype = BitfieldsSubtype(layout);
        if (subtype == NULL)
        {
            return VFW_E_INVALID_MEDIA_TYPE;
        }
        if (layout != AviBitfields::Rgb565)
        {
            info->bmiHeader.biCompression = BI_RGB;
        }
        SetUncompressed(*info, subtype, type);
        return S_OK;
    }
    const GUID subtype = CodeSubtype(header.biCompression);
    type.SetSubtype(&subtype);
    type.SetTemporalCompression(TRUE);
    type.SetVariableSize();
    return S_OK;
}

HRESULT AudioType(const AviStream& stream, CMediaType& type)
{
    // A PCM format may be stored as the 16-byte WAVEFORMAT, without cbSize.
    if (stream.format.size() < 16)
    {
        return VFW_E_INVALID_MEDIA_TYPE;
    }
    const ULONG length = static_cast<ULONG>(std::max(stream.format.size(), sizeof(WAVEFORMATEX)));
    auto* wave = reinterpret_cast<WAVEFORMATEX*>(type.AllocFormatBuffer(length));
    if (wave == NULL)
    {
        return E_OUTOFMEMORY;
    }
    std::memset(wave, 0, length);
    std::memcpy(wave, stream.format.data(), stream.format.size());
    // Extra bytes the block does not hold are not claimed.
    wave->cbSize = static_cast<WORD>(std::min<size_t>(wave->cbSize, length - sizeof(WAVEFORMATEX)));
    if (wave->nBlockAlign == 0)
    {
        return VFW_E_INVALID_MEDIA_TYPE;
    }
    const GUID subtype = CodeSubtype(wave->wFormatTag);
    type.SetType(&MEDIATYPE_Audio);
    type.SetSubtype(&subtype);
    type.SetFormatType(&FORMAT_WaveFormatEx);
    type.SetTemporalCompression(FALSE);
    type.SetSampleSize(wave->nBlockAlign);
    return S_OK;
}

} // namespace

HRESULT AviStreamMediaType(const AviStream& stream, CMediaType& type)
{
    type.InitMediaType();
    if (!IsOfferableStream(stream))
    {
        return VFW_E_INVALID_MEDIA_TYPE;
    }
    if (stream.type == kVideo)
    {
        return VideoType(stream, type);
    }
    if (stream.type == kAudio)
    {
        return AudioType(stream, type);
    }
    return VFW_E_INVALID_MEDIA_TYPE;
}
