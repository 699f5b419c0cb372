// Checks that a video media type is one of a chosen set of uncompressed RGB formats, and tests
// for grey palettes.
#pragma once

#include <streams.h>

// The formats a caller accepts, as bits of CheckVideoMediaType's second argument.
enum VideoFormatBits : DWORD
{
    VIDEO_FORMAT_GREY8 = 0x01,  // RGB8 with a grey palette
    VIDEO_FORMAT_RGB8 = 0x02,   // RGB8 with any palette
    VIDEO_FORMAT_RGB555 = 0x04, // RGB555 and ARGB1555
    VIDEO_FORMAT_RGB565 = 0x08,
    VIDEO_FORMAT_RGB24 = 0x10,
    VIDEO_FORMAT_RGB32 = 0x20, // RGB32 and ARGB32
    VIDEO_FORMAT_ALL = 0x3F,
};

// S_OK when the type is FORMAT_VideoInfo video of one of the accepted formats, with a bitmap
// header (and colour masks or palette) that match its subtype and lie inside the format
// block; VFW_E_TYPE_NOT_ACCEPTED otherwise.
HRESULT CheckVideoMediaType(const AM_MEDIA_TYPE* pmt, DWORD acceptedFormats);

// 1 when count > 0 and every entry has equal blue, green and red; 0 otherwise.
int IsGreyPalette(const RGBQUAD* palette, DWORD count);
// The palette after the header's bitmap header: biClrUsed entries, or 2^biBitCount when that
// is 0, for depths below 9 (none above). The header must be followed by its whole palette.
int IsGreyVideoInfoPalette(const VIDEOINFOHEADER* pvih);
// The same for the format block of a media type; 0 when the palette does not fit the block.
int IsGreyMediaTypePalette(const AM_MEDIA_TYPE* pmt);
