// The video media-type check, the grey-palette tests and the reversed row copy.
#include <gtest/gtest.h>
#include <streams.h>

#include <cstring>
#include <vector>

#include "CopyRowsReversed.h"
#include "VideoMediaTypeCheck.h"

namespace {

enum class Palette
{
    // Adds no palette entries, so the format block ends after the header or the masks.
    None,
    Grey,
    Coloured
};

// A FORMAT_VideoInfo video type: header, then three masks or a 256-entry palette.
CMediaType VideoType(const GUID& subtype, WORD bits, DWORD compression, DWORD r = 0, DWORD g = 0, DWORD b = 0,
                     Palette palette = Palette::None)
{
    // Starts with the header alone. Masks or palette entries are appended directly behind it,
    // where a reader of the format block expects them.
    std::vector<BYTE> format(sizeof(VIDEOINFOHEADER));
    VIDEOINFOHEADER vih = {};
    vih.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    vih.bmiHeader.biWidth = 16;
    vih.bmiHeader.biHeight = 16;
    vih.bmiHeader.biPlanes = 1;
    vih.bmiHeader.biBitCount = bits;
    vih.bmiHeader.biCompression = compression;
    std::memcpy(format.data(), &vih, sizeof(vih));
    if (compression == BI_BITFIELDS)
    {
        const DWORD masks[3] = {r, g, b};
        format.insert(format.end(), reinterpret_cast<const BYTE*>(masks), reinterpret_cast<const BYTE*>(masks) + 12);
    }
    if (palette != Palette::None)
    {
        for (int i = 0; i < 256; i++)
        {
            // RGBQUAD holds blue, green, red, reserved, so it is red that runs backwards: entry 0
            // is {0, 0, 255} and entry 255 is {255, 255, 0}. As i never equals 255 - i for a whole
            // number, no entry of the coloured palette is grey.
            const RGBQUAD q = {BYTE(i), BYTE(i), BYTE(palette == Palette::Grey ? i : 255 - i), 0};
            format.insert(format.end(), reinterpret_cast<const BYTE*>(&q), reinterpret_cast<const BYTE*>(&q) + 4);
        }
    }
    CMediaType mt;
    mt.SetType(&MEDIATYPE_Video);
    mt.SetSubtype(&subtype);
    mt.SetFormatType(&FORMAT_VideoInfo);
    // SetFormat copies the bytes, so the type stays valid after the local vector is gone.
    mt.SetFormat(format.data(), static_cast<ULONG>(format.size()));
    return mt;
}

TEST(CheckVideoMediaTypeTest, AcceptsOnlyTheChosenUncompressedFormats)
{
    struct Case
    {
        const char* what;
        CMediaType mt;
        // The formats the caller allows, one bit each, as the cases show: 0x20 for 32-bit, 0x10
        // for RGB24, 0x08 for 565, 0x04 for 555, 0x02 for RGB8 with any palette and 0x01 for RGB8
        // with a grey one. 0x3F allows all six.
        DWORD bits;
        bool accepted;
    };
    CMediaType noFormat = VideoType(MEDIASUBTYPE_RGB24, 24, BI_RGB);
    noFormat.ResetFormatBuffer();
    CMediaType masksCut = VideoType(MEDIASUBTYPE_RGB565, 16, BI_BITFIELDS, 0xF800, 0x07E0, 0x001F);
    // Leaves room for two of the three masks: 8 bytes of 12. The header still announces bitfields,
    // so the check has to compare the block's size before it reads them.
    masksCut.ReallocFormatBuffer(sizeof(VIDEOINFOHEADER) + 8);
    CMediaType paletteCut = VideoType(MEDIASUBTYPE_RGB8, 8, BI_RGB, 0, 0, 0, Palette::Grey);
    // 1000 bytes hold 250 of the 256 entries. Those that remain are all grey, so the refusal can
    // only come from the missing ones.
    paletteCut.ReallocFormatBuffer(sizeof(VIDEOINFOHEADER) + 1000);
    CMediaType audio = VideoType(MEDIASUBTYPE_RGB24, 24, BI_RGB);
    audio.SetType(&MEDIATYPE_Audio);
    // Cases that are wrong in themselves, such as a depth that does not fit the subtype, mostly
    // come with 0x3F, so that the refusal cannot be blamed on a missing bit. "RGB32 without its
    // bit" is the reverse: a good type with 0x1F, which is 0x3F less 0x20.
    const Case cases[] = {
        {"RGB32 plain", VideoType(MEDIASUBTYPE_RGB32, 32, BI_RGB), 0x20, true},
        {"ARGB32 with masks", VideoType(MEDIASUBTYPE_ARGB32, 32, BI_BITFIELDS, 0xFF0000, 0xFF00, 0xFF), 0x20, true},
        {"RGB32 with other masks", VideoType(MEDIASUBTYPE_RGB32, 32, BI_BITFIELDS, 0xFF, 0xFF00, 0xFF0000), 0x20,
         false},
        {"RGB32 at 24 bits", VideoType(MEDIASUBTYPE_RGB32, 24, BI_RGB), 0x3F, false},
        {"RGB32 without its bit", VideoType(MEDIASUBTYPE_RGB32, 32, BI_RGB), 0x1F, false},
        {"RGB24", VideoType(MEDIASUBTYPE_RGB24, 24, BI_RGB), 0x10, true},
        {"RGB24 bitfields", VideoType(MEDIASUBTYPE_RGB24, 24, BI_BITFIELDS, 1, 2, 3), 0x10, false},
        {"RGB8 grey, grey bit", VideoType(MEDIASUBTYPE_RGB8, 8, BI_RGB, 0, 0, 0, Palette::Grey), 0x01, true},
        {"RGB8 coloured, grey bit", VideoType(MEDIASUBTYPE_RGB8, 8, BI_RGB, 0, 0, 0, Palette::Coloured), 0x01, false},
        {"RGB8 coloured, any palette", VideoType(MEDIASUBTYPE_RGB8, 8, BI_RGB, 0, 0, 0, Palette::Coloured), 0x02, true},
        {"RGB8 palette past the format block", paletteCut, 0x01, false},
        {"RGB565", VideoType(MEDIASUBTYPE_RGB565, 16, BI_BITFIELDS, 0xF800, 0x07E0, 0x001F), 0x08, true},
        {"RGB565 plain", VideoType(MEDIASUBTYPE_RGB565, 16, BI_RGB), 0x08, false},
        {"RGB565 masks past the format block", masksCut, 0x08, false},
        {"RGB555 plain", VideoType(MEDIASUBTYPE_RGB555, 16, BI_RGB), 0x04, true},
        {"ARGB1555 masks", VideoType(MEDIASUBTYPE_ARGB1555, 16, BI_BITFIELDS, 0x7C00, 0x03E0, 0x001F), 0x04, true},
        {"RGB555 565 masks", VideoType(MEDIASUBTYPE_RGB555, 16, BI_BITFIELDS, 0xF800, 0x07E0, 0x001F), 0x04, false},
        {"no bits", VideoType(MEDIASUBTYPE_RGB24, 24, BI_RGB), 0x40, false},
        {"no format block", noFormat, 0x3F, false},
        {"not video", audio, 0x3F, false},
        {"other subtype", VideoType(MEDIASUBTYPE_YUY2, 16, BI_RGB), 0x3F, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.accepted ? S_OK : VFW_E_TYPE_NOT_ACCEPTED, CheckVideoMediaType(&c.mt, c.bits)) << c.what;
    }
    EXPECT_EQ(VFW_E_TYPE_NOT_ACCEPTED, CheckVideoMediaType(NULL, 0x3F));
}

TEST(GreyPaletteTest, EveryEntryMustHaveEqualChannels)
{
    // The 7 in the reserved byte must not matter, as only the three colour channels are compared.
    const RGBQUAD grey[] = {{0, 0, 0, 0}, {9, 9, 9, 7}, {255, 255, 255, 0}};
    const RGBQUAD tinted[] = {{0, 0, 0, 0}, {9, 9, 10, 0}};
    EXPECT_EQ(1, IsGreyPalette(grey, 3));
    EXPECT_EQ(0, IsGreyPalette(tinted, 2));
    // With a count of 1 the tinted second entry lies outside the palette and must not be read.
    EXPECT_EQ(1, IsGreyPalette(tinted, 1));
    // An empty palette is not grey, although no entry speaks against it. A missing one is treated
    // alike.
    EXPECT_EQ(0, IsGreyPalette(grey, 0));
    EXPECT_EQ(0, IsGreyPalette(NULL, 3));

    // biClrUsed entries, else 2^biBitCount; none above 8 bits.
    CMediaType mt = VideoType(MEDIASUBTYPE_RGB8, 8, BI_RGB, 0, 0, 0, Palette::Coloured);
    // Points into the type's own format block, so each change below is seen by both the header
    // check and the media-type check.
    VIDEOINFOHEADER* pvih = reinterpret_cast<VIDEOINFOHEADER*>(mt.Format());
    // biClrUsed is still 0, so 8 bits give 2^8 = 256 entries, and these are coloured.
    EXPECT_EQ(0, IsGreyVideoInfoPalette(pvih));
    EXPECT_EQ(0, IsGreyMediaTypePalette(&mt));
    pvih->bmiHeader.biClrUsed = 1; // entry 0 of the coloured palette is {0, 0, 255}
    RGBQUAD* palette = reinterpret_cast<RGBQUAD*>(mt.Format() + sizeof(VIDEOINFOHEADER));
    // Entry 0 becomes {0, 0, 0}. Entry 1 is still {1, 1, 254}, so the answer 1 shows that no more
    // than biClrUsed entries are examined.
    palette[0].rgbRed = 0;
    EXPECT_EQ(1, IsGreyVideoInfoPalette(pvih));
    EXPECT_EQ(1, IsGreyMediaTypePalette(&mt));
    pvih->bmiHeader.biBitCount = 16;
    // The one entry counted is still grey, but at 16 bits there is no palette to judge, and the
    // answer is 0 again.
    EXPECT_EQ(0, IsGreyVideoInfoPalette(pvih));
    EXPECT_EQ(0, IsGreyMediaTypePalette(NULL));
}

TEST(CopyRowsReversedTest, TurnsTheRowOrderOver)
{
    struct Case
    {
        size_t bytesPerRow;
        size_t rows;
    };
    // A single row is a plain copy, two rows are the smallest real swap, five leave a middle row
    // in its place, and zero rows must write nothing.
    const Case cases[] = {{4, 1}, {3, 2}, {12, 5}, {7, 0}};
    for (const Case& c : cases)
    {
        std::vector<BYTE> source(c.bytesPerRow * c.rows);
        for (size_t i = 0; i < source.size(); i++)
        {
            // Multiplying by 7 gives different values for the at most 60 bytes used here, so no
            // two rows are alike and a misplaced row is noticed.
            source[i] = static_cast<BYTE>(i * 7 + 1);
        }
        // One extra byte behind the rows keeps the value 0xEE unless the copy writes past its end.
        // With zero rows it is the only byte there.
        std::vector<BYTE> copy(source.size() + 1, 0xEE);
        CopyRowsReversed(copy.data(), source.data(), c.bytesPerRow, c.rows);
        for (size_t row = 0; row < c.rows; row++)
        {
            // Row r of the copy is row rows - 1 - r of the source. With 5 rows of 12 bytes, row 0
            // must equal the source from byte (5 - 1 - 0) * 12 = 48.
            EXPECT_EQ(0, std::memcmp(copy.data() + row * c.bytesPerRow,
                                     source.data() + (c.rows - 1 - row) * c.bytesPerRow, c.bytesPerRow))
                << c.bytesPerRow << "x" << c.rows << " row " << row;
        }
        EXPECT_EQ(0xEE, copy.back());
    }
}

} // namespace
