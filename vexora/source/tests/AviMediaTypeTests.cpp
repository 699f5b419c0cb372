// The media type the AVI source offers for a picture's format block, as the file gives it: a
// header the block does not hold, or a colour table that does not fit behind the header where its
// size places it, is refused; an uncompressed picture is offered with a 40-byte header and its
// masks and colour table right behind it, the table taken from where the file's header size put
// it, so the platform's renderer (which reads the table at the header's size) and the colour
// converter read the same colours; a coded picture keeps the file's own block.
#include <gtest/gtest.h>

#include <streams.h>

#include <cstring>
#include <string>
#include <vector>

#include "AviMediaType.h"
#include "CChunkBuilder.h"

namespace {

const uint32_t kRle8 = 1;
const uint32_t kBitfields = 3;

struct PictureCase
{
    const char* name;
    uint32_t headerSize;
    // Bytes the file stores for the header (at least 40), before the masks and the table.
    uint32_t headerBytes;
    uint16_t bitCount;
    uint32_t compression;
    uint32_t clrUsed;
    uint32_t tableEntries;
    // Whether a type is offered, and with how many colour entries behind its header.
    bool offered;
    uint32_t offeredEntries;
};

const PictureCase kPictures[] = {
    {"EightBitsWithItsTable", 40, 40, 8, BI_RGB, 0, 256, true, 256},
    {"EightBitsOfFourColours", 40, 40, 8, BI_RGB, 4, 4, true, 4},
    // A V5 header with the table after it: the table moves behind a 40-byte header.
    {"EightBitsV5Header", 124, 124, 8, BI_RGB, 0, 256, true, 256},
    {"EightBitsUsedAllOnesWholeTable", 40, 40, 8, BI_RGB, 0xFFFFFFFFu, 256, true, 256},
    {"EightBitsHeaderSizeZero", 0, 40, 8, BI_RGB, 0, 256, false, 0},
    {"EightBitsCoreHeader", 12, 40, 8, BI_RGB, 0, 256, false, 0},
    {"EightBitsHeaderSize2000", 2000, 40, 8, BI_RGB, 0, 256, false, 0},
    {"EightBitsHeaderSize65536", 65536, 40, 8, BI_RGB, 0, 256, false, 0},
    {"EightBitsHeaderSize2Gigabytes", 0x80000000u, 40, 8, BI_RGB, 0, 256, false, 0},
    {"EightBitsHeaderSizeAllOnes", 0xFFFFFFFFu, 40, 8, BI_RGB, 0, 256, false, 0},
    {"EightBitsNoTable", 40, 40, 8, BI_RGB, 0, 0, false, 0},
    {"EightBitsShortTable", 40, 40, 8, BI_RGB, 0, 4, false, 0},
    {"EightBitsUsedAllOnesNoTable", 40, 40, 8, BI_RGB, 0xFFFFFFFFu, 0, false, 0},
    // A deeper picture's optimising table, used by palette displays alone, is not carried.
    {"Rgb24V5Header", 124, 124, 24, BI_RGB, 0, 0, true, 0},
    {"Rgb24OptimisingTable", 40, 40, 24, BI_RGB, 16, 16, true, 0},
    {"Rgb24OptimisingTableMissing", 40, 40, 24, BI_RGB, 16, 0, false, 0},
    // A coded picture's block is the file's, its table where the file put it.
    {"RunLengthWithItsTable", 40, 40, 8, kRle8, 2, 2, true, 2},
    {"RunLengthShortTable", 40, 40, 8, kRle8, 0, 2, false, 0},
};

// A 4 x 3 picture: its header, the header's own further bytes, and its colour table, each entry
// told apart by its index.
std::vector<uint8_t> PictureFormat(const PictureCase& c)
{
    CChunkBuilder format;
    format.U32(c.headerSize);
    format.U32(4);
    format.U32(3);
    format.U16(1);
    format.U16(c.bitCount);
    format.U32(c.compression);
    format.Zeros(12);
    format.U32(c.clrUsed);
    format.U32(0);
    format.Zeros(c.headerBytes - 40);
    for (uint32_t i = 0; i < c.tableEntries; ++i)
    {
        format.U32(0x00010203u * (i + 1));
    }
    return format.Data();
}

AviStream PictureStream(std::vector<uint8_t> format)
{
    AviStream stream;
    stream.type = 0x73646976; // 'vids'
    stream.scale = 1;
    stream.rate = 15;
    stream.format = std::move(format);
    stream.chunks = {{0, 48, true}, {0, 0, true}, {0, 48, true}};
    return stream;
}

const BITMAPINFOHEADER& HeaderOf(const CMediaType& type)
{
    return reinterpret_cast<const VIDEOINFOHEADER*>(type.Format())->bmiHeader;
}

class AviMediaTypeTest : public testing::TestWithParam<PictureCase>
{
};

TEST_P(AviMediaTypeTest, OffersAHeaderAndColourTableItsBlockHoldsOrRefuses)
{
    const PictureCase& c = GetParam();
    const std::vector<uint8_t> format = PictureFormat(c);
    CMediaType type;
    const HRESULT hr = AviStreamMediaType(PictureStream(format), type);
    if (!c.offered)
    {
        EXPECT_EQ(VFW_E_INVALID_MEDIA_TYPE, hr);
        return;
    }
    ASSERT_EQ(S_OK, hr);
    ASSERT_EQ(FORMAT_VideoInfo, *type.FormatType());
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

INSTANTIATE_TEST_SUITE_P(Pictures, AviMediaTypeTest, testing::ValuesIn(kPictures),
                         [](const testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

// A 5-6-5 picture in a V5 header, its masks inside it: offered with a 40-byte header and the
// masks right behind it, where a 40-byte BI_BITFIELDS header has them.
TEST(AviMediaTypeTest, MasksInsideALargerHeaderComeBehindA40ByteOne)
{
    PictureCase picture = {"", 124, 124, 16, kBitfields, 0, 0, true, 0};
    std::vector<uint8_t> format = PictureFormat(picture);
    const uint32_t masks[3] = {0xF800, 0x07E0, 0x001F};
    std::memcpy(format.data() + 40, masks, sizeof(masks));
    CMediaType type;
    ASSERT_EQ(S_OK, AviStreamMediaType(PictureStream(format), type));
    EXPECT_EQ(MEDIASUBTYPE_RGB565, *type.Subtype());
    ASSERT_EQ(sizeof(VIDEOINFOHEADER) + sizeof(masks), type.FormatLength());
    EXPECT_EQ(sizeof(BITMAPINFOHEADER), HeaderOf(type).biSize);
    EXPECT_EQ(static_cast<DWORD>(BI_BITFIELDS), HeaderOf(type).biCompression);
    EXPECT_EQ(0, std::memcmp(type.Format() + sizeof(VIDEOINFOHEADER), masks, sizeof(masks)));
}

} // namespace
