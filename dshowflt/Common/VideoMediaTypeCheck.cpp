/*
 * Decides whether a media type describes uncompressed RGB video that the caller accepts. The
 * format block is checked first; then the subtype picks one branch, which compares depth,
 * compression and, where they matter, masks or palette. Masks and palette lie biSize bytes after
 * the start of the bitmap header, a distance the media type itself supplies, so the checks on a
 * media type compare it with cbFormat before reading there.
 */
#include "VideoMediaTypeCheck.h"

#include <cstddef>

namespace {

const size_t kBitmapHeaderOffset = offsetof(VIDEOINFOHEADER, bmiHeader);

// The number of palette entries a bitmap header announces.
DWORD PaletteEntries(const BITMAPINFOHEADER& bih)
{
    // With 8 bits, biClrUsed 0 gives 1 << 8 = 256 entries and biClrUsed 16 gives 16.
    if (bih.biBitCount >= 9)
    {
        return 0;
    }
    return bih.biClrUsed != 0 ? bih.biClrUsed : (1u << bih.biBitCount);
}

// The video header of a media type when its format block holds one, else NULL.
const VIDEOINFOHEADER* VideoHeaderOf(const AM_MEDIA_TYPE* pmt)
{
    if (pmt == NULL || !IsEqualGUID(pmt->formattype, FORMAT_VideoInfo) || pmt->pbFormat == NULL ||
        pmt->cbFormat < sizeof(VIDEOINFOHEADER))
    {
        return NULL;
    }
    return reinterpret_cast<const VIDEOINFOHEADER*>(pmt->pbFormat);
}

// Whether `bytes` bytes after the bitmap header (at biSize) lie inside the format block.
bool FitsAfterHeader(const AM_MEDIA_TYPE* pmt, const VIDEOINFOHEADER* pvih, ULONGLONG bytes)
{
    // The sum is 64 bits wide, so a huge biSize or palette cannot wrap round to a small number.
    // With biSize 40, three masks need 48 + 40 + 12 = 100 bytes.
    return kBitmapHeaderOffset + ULONGLONG(pvih->bmiHeader.biSize) + bytes <= pmt->cbFormat;
}

bool HasMasks(const AM_MEDIA_TYPE* pmt, const VIDEOINFOHEADER* pvih, DWORD red, DWORD green, DWORD blue)
{
    if (pvih->bmiHeader.biCompression != BI_BITFIELDS || !FitsAfterHeader(pmt, pvih, 3 * sizeof(DWORD)))
    {
        return false;
    }
    const BYTE* pMasks = reinterpret_cast<const BYTE*>(&pvih->bmiHeader) + pvih->bmiHeader.biSize;
    DWORD masks[3];
    // Copied bytewise because biSize need not leave the masks aligned for DWORD access.
    CopyMemory(masks, pMasks, sizeof(masks));
    return masks[0] == red && masks[1] == green && masks[2] == blue;
}

bool IsSubtype(const AM_MEDIA_TYPE* pmt, const GUID& a, const GUID& b)
{
    return IsEqualGUID(pmt->subtype, a) || IsEqualGUID(pmt->subtype, b);
}

HRESULT Accepted(bool accepted)
{
    return accepted ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

} // namespace

HRESULT CheckVideoMediaType(const AM_MEDIA_TYPE* pmt, DWORD acceptedFormats)
{
    if ((acceptedFormats & VIDEO_FORMAT_ALL) == 0 || pmt == NULL || !IsEqualGUID(pmt->majortype, MEDIATYPE_Video))
    {
        return VFW_E_TYPE_NOT_ACCEPTED;
    }
    const VIDEOINFOHEADER* pvih = VideoHeaderOf(pmt);
    if (pvih == NULL)
    {
        return VFW_E_TYPE_NOT_ACCEPTED;
    }
    const BITMAPINFOHEADER& bih = pvih->bmiHeader;
    const bool plain = bih.biCompression == BI_RGB;

    if ((acceptedFormats & VIDEO_FORMAT_RGB32) && IsSubtype(pmt, MEDIASUBTYPE_RGB32, MEDIASUBTYPE_ARGB32))
    {
        // BI_RGB implies these masks; a BI_BITFIELDS header has to spell them out.
        return Accepted(bih.biBitCount == 32 && (plain || HasMasks(pmt, pvih, 0xFF0000, 0xFF00, 0xFF)));
    }
    if ((acceptedFormats & VIDEO_FORMAT_RGB24) && IsEqualGUID(pmt->subtype, MEDIASUBTYPE_RGB24))
    {
        return Accepted(bih.biBitCount == 24 && plain);
    }
    if ((acceptedFormats & (VIDEO_FORMAT_GREY8 | VIDEO_FORMAT_RGB8)) && IsEqualGUID(pmt->subtype, MEDIASUBTYPE_RGB8))
    {
        if (bih.biBitCount != 8 || !plain)
        {
            return VFW_E_TYPE_NOT_ACCEPTED;
        }
        // The palette is examined only when grey alone is accepted; VIDEO_FORMAT_RGB8 takes any
        // palette, even one that does not fit the block.
        return Accepted((acceptedFormats & VIDEO_FORMAT_RGB8) != 0 || IsGreyMediaTypePalette(pmt) != 0);
    }
    if ((acceptedFormats & VIDEO_FORMAT_RGB565) && IsEqualGUID(pmt->subtype, MEDIASUBTYPE_RGB565))
    {
        // BI_RGB at 16 bits means 555, so 565 is accepted only with explicit masks.
        return Accepted(bih.biBitCount == 16 && HasMasks(pmt, pvih, 0xF800, 0x07E0, 0x001F));
    }
    if ((acceptedFormats & VIDEO_FORMAT_RGB555) && IsSubtype(pmt, MEDIASUBTYPE_RGB555, MEDIASUBTYPE_ARGB1555))
    {
        return Accepted(bih.biBitCount == 16 && (plain || HasMasks(pmt, pvih, 0x7C00, 0x03E0, 0x001F)));
    }
    return VFW_E_TYPE_NOT_ACCEPTED;
}

int IsGreyPalette(const RGBQUAD* palette, DWORD count)
{
    if (palette == NULL || count == 0)
    {
        return 0;
    }
    for (DWORD i = 0; i < count; i++)
    {
        if (palette[i].rgbBlue != palette[i].rgbGreen || palette[i].rgbGreen != palette[i].rgbRed)
        {
            return 0;
        }
    }
    return 1;
}

int IsGreyVideoInfoPalette(const VIDEOINFOHEADER* pvih)
{
    if (pvih == NULL)
    {
        return 0;
    }
    const BITMAPINFOHEADER& bih = pvih->bmiHeader;
    const RGBQUAD* palette = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(&bih) + bih.biSize);
    return IsGreyPalette(palette, PaletteEntries(bih));
}

int IsGreyMediaTypePalette(const AM_MEDIA_TYPE* pmt)
{
    const VIDEOINFOHEADER* pvih = VideoHeaderOf(pmt);
    // The fit is tested here because IsGreyVideoInfoPalette has no block size to test against. An
    // 8-bit header with biClrUsed 0 needs 256 * 4 = 1024 bytes after it.
    if (pvih == NULL || !FitsAfterHeader(pmt, pvih, ULONGLONG(PaletteEntries(pvih->bmiHeader)) * sizeof(RGBQUAD)))
    {
        return 0;
    }
    return IsGreyVideoInfoPalette(pvih);
}
