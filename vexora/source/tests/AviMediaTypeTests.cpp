// The media type the AVI source offers for a picture's format block, as the file gives it (the
// pictures the stream checks' tests read too): a header the block does not hold, or an indexed
// picture's colour table that does not fit behind the header where its size places it, is
// refused; an uncompressed picture is offered with a 40-byte header and its masks and colour table
// right behind it, the table taken from where the file's header size put it, so the platform's
// renderer (which reads the table at the header's size) and the colour converter read the same
// colours; a coded picture keeps the file's own block.
#include <gtest/gtest.h>

#include <streams.h>

#include <cstring>
#include <string>
#include <vector>

#include "AviMediaType.h"
#include "PictureFormatCases.h"

namespace {

const uint32_t kBitfields = 3;

const BITMAPINFOHEADER& HeaderOf(const CMediaType& type)
{
    return reinterpret_cast<const VIDEOINFOHEADER*>(type.Format())->bmiHeader;
}

// An 8-bit picture the source decodes itself: the 4 x 3 picture as 24-bit RGB, bottom-up, behind
// a 40-byte header without a table.
void ExpectDecodedPicture(const CMediaType& type)
{
    ASSERT_EQ(sizeof(VIDEOINFOHEADER), type.FormatLength());
    EXPECT_EQ(MEDIASUBTYPE_RGB24, *type.Subtype());
    EXPECT_TRUE(type.IsFixedSize());
    EXPECT_EQ(36u, type.GetSampleSize());
    const BITMAPINFOHEADER& header = HeaderOf(type);
    EXPECT_EQ(sizeof(BITMAPINFOHEADER), header.biSize);
    EXPECT_EQ(4, header.biWidth);
    EXPECT_EQ(3, header.biHeight);
    EXPECT_EQ(24, header.biBitCount);
    EXPECT_EQ(static_cast<DWORD>(BI_RGB), header.biCompression);
    EXPECT_EQ(0u, header.biClrUsed);
}

class AviMediaTypeTest : public testing::TestWithParam<PictureFormatCase>
{
};

TEST_P(AviMediaTypeTest, OffersAHeaderAndColourTableItsBlockHoldsOrRefuses)
{
    const PictureFormatCase& c = GetParam();
    const std::vector<uint8_t> format = PictureFormatBlock(c);
    CMediaType type;
    const HRESULT hr = AviStreamMediaType(PictureFormatStream(c), type);
    if (!c.offered)
    {
        EXPECT_EQ(VFW_E_INVALID_MEDIA_TYPE, hr);
        return;
    }
    ASSERT_EQ(S_OK, hr);
    ASSERT_EQ(FORMAT_VideoInfo, *type.FormatType());
    if (c.compression == BI_RLE8)
    {
        ExpectDecodedPicture(type);
        return;
    }
    const bool coded = c.compression != BI_RGB;
    const size_t headerBytes = coded ? c.headerBytes : sizeof(BITMAPINFOHEADER);
    const size_t tableBytes = size_t{c.offeredEntries} * sizeof(RGBQUAD);
    ASSERT_EQ(offsetof(VIDEOINFOHEADER, bmiHeader) + headerBytes + tableBytes, type.FormatLength());
    const BITMAPINFOHEADER& header = HeaderOf(type);
    EXPECT_EQ(headerBytes, header.biSize);
    EXPECT_EQ(4, header.biWidth);
    EXPECT_EQ(3, header.biHeight);
    EXPECT_EQ(c.bitCount, header.biBitCount);
    // The offered header claims no entry its block does not carry.
    EXPECT_EQ(c.clrUsed == 0 ? 0u : c.offeredEntries, header.biClrUsed);
    const BYTE* table = reinterpret_cast<const BYTE*>(&header) + header.biSize;
    EXPECT_EQ(0, std::memcmp(table, format.data() + c.headerBytes, tableBytes));
    if (!coded)
    {
        EXPECT_TRUE(type.IsFixedSize());
        EXPECT_EQ(c.bitCount == 8 ? MEDIASUBTYPE_RGB8 : MEDIASUBTYPE_RGB24, *type.Subtype());
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, AviMediaTypeTest, testing::ValuesIn(PictureFormatCases()),
                         [](const testing::TestParamInfo<PictureFormatCase>& info) {
                             return std::string(info.param.name);
                         });

// A 5-6-5 picture in a V5 header, its masks inside it: offered with a 40-byte header and the
// masks right behind it, where a 40-byte BI_BITFIELDS header has them.
TEST(AviMediaTypeTest, MasksInsideALargerHeaderComeBehindA40ByteOne)
{
    const PictureFormatCase picture = {"", 124, 124, 16, kBitfields, 0, 0, true, 0};
    AviStream stream = PictureFormatStream(picture);
    const uint32_t masks[3] = {0xF800, 0x07E0, 0x001F};
    std::memcpy(stream.format.data() + 40, masks, sizeof(masks));
    CMediaType type;
    ASSERT_EQ(S_OK, AviStreamMediaType(stream, type));
    EXPECT_EQ(MEDIASUBTYPE_RGB565, *type.Subtype());
    ASSERT_EQ(sizeof(VIDEOINFOHEADER) + sizeof(masks), type.FormatLength());
    EXPECT_EQ(sizeof(BITMAPINFOHEADER), HeaderOf(type).biSize);
    EXPECT_EQ(static_cast<DWORD>(BI_BITFIELDS), HeaderOf(type).biCompression);
    EXPECT_EQ(0, std::memcmp(type.Format() + sizeof(VIDEOINFOHEADER), masks, sizeof(masks)));
}

// An uncompressed 8-bit picture whose file holds palette changes is offered as the 24-bit picture
// the source makes, each frame in the colours in effect for it, top-down rows or bottom-up; one
// without them keeps its 8 bits and table.
TEST(AviMediaTypeTest, AnIndexedPictureWithPaletteChangesIsOfferedAsTheSourcesRgb24)
{
    const PictureFormatCase picture = {"", 40, 40, 8, BI_RGB, 4, 4, true, 4};
    for (const int32_t height : {3, -3})
    {
        SCOPED_TRACE(height);
        AviStream stream = PictureFormatStream(picture);
        std::memcpy(stream.format.data() + 8, &height, sizeof(height));
        CMediaType kept;
        ASSERT_EQ(S_OK, AviStreamMediaType(stream, kept));
        EXPECT_EQ(MEDIASUBTYPE_RGB8, *kept.Subtype());
        stream.paletteChanges.push_back({0, 8, 1});
        CMediaType decoded;
        ASSERT_EQ(S_OK, AviStreamMediaType(stream, decoded));
        ExpectDecodedPicture(decoded);
    }
}

} // namespace
