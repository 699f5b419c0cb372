// What the toolkit's sources offer of a stream: pictures their frames hold and a sample can
// hold, an indexed picture with its colour table, sound with a block alignment and a byte rate,
// durations a media time holds; sizes and times worked out in 64 bits (a 32-bit `long` wraps for
// the huge pictures below).
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "AviStreamChecks.h"
#include "CChunkBuilder.h"
#include "PictureFormatCases.h"
#include "ScrGeometry.h"

namespace {

const uint32_t kScr = MakeFourCC('K', 'S', 'C', 'R');

AviStream Stream(uint32_t type, uint32_t rate, const CChunkBuilder& format, std::initializer_list<uint32_t> chunkSizes)
{
    AviStream stream;
    stream.type = type;
    stream.scale = 1;
    stream.rate = rate;
    stream.format = format.Data();
    for (uint32_t size : chunkSizes)
    {
        stream.chunks.push_back({0, size, true});
    }
    return stream;
}

AviStream Video(int32_t width, int32_t height, uint16_t bitCount, uint32_t compression,
                std::initializer_list<uint32_t> chunkSizes)
{
    CChunkBuilder header;
    header.U32(40);
    header.U32(static_cast<uint32_t>(width));
    header.U32(static_cast<uint32_t>(height));
    header.U16(1);
    header.U16(bitCount);
    header.U32(compression);
    header.Zeros(20);
    return Stream(kAviVideoStream, 15, header, chunkSizes);
}

// A BI_BITFIELDS picture with three masks after its header.
AviStream Masked(int32_t width, int32_t height, uint16_t bitCount, uint32_t red, uint32_t green, uint32_t blue,
                 std::initializer_list<uint32_t> chunkSizes)
{
    AviStream stream = Video(width, height, bitCount, 3, chunkSizes);
    CChunkBuilder masks;
    masks.U32(red);
    masks.U32(green);
    masks.U32(blue);
    stream.format.insert(stream.format.end(), masks.Data().begin(), masks.Data().end());
    return stream;
}

// A 16-bit 5-6-5 picture with its masks behind a 40-byte header, then `tableEntries` entries.
AviStream MaskedWithTable(uint32_t clrUsed, uint32_t tableEntries)
{
    AviStream stream = Masked(4, 3, 16, 0xF800, 0x07E0, 0x001F, {24});
    stream.format[32] = static_cast<uint8_t>(clrUsed);
    stream.format.insert(stream.format.end(), size_t{tableEntries} * 4, 0x40);
    return stream;
}

AviStream Audio(uint32_t perSecond, uint16_t blockAlign, std::initializer_list<uint32_t> chunkSizes)
{
    CChunkBuilder format;
    format.U16(1);
    format.U16(1);
    format.U32(8000);
    format.U32(perSecond);
    format.U16(blockAlign);
    format.U16(8);
    return Stream(kAviAudioStream, 8000, format, chunkSizes);
}

// An uncompressed 8-bit picture with its table of 256 entries and a palette change before its
// first frame: a picture the AVI source decodes itself.
AviStream PaletteChanged(int32_t width, int32_t height, std::initializer_list<uint32_t> chunkSizes)
{
    AviStream stream = Video(width, height, 8, 0, chunkSizes);
    stream.format.insert(stream.format.end(), 256 * 4, 0x40);
    stream.paletteChanges.push_back({0, 8, 0});
    return stream;
}

AviStream WithTimeBase(AviStream stream, uint32_t scale, uint32_t rate, size_t frames)
{
    stream.scale = scale;
    stream.rate = rate;
    stream.chunks.assign(frames, AviChunk{0, 0, true});
    return stream;
}

AviStream OfType(AviStream stream, uint32_t type)
{
    stream.type = type;
    return stream;
}

struct StreamCase
{
    const char* name;
    AviStream stream;
    bool offerable;
};

const StreamCase kStreamCases[] = {
    {"RgbFramesHoldThePicture", Video(4, 3, 24, 0, {36, 0, 40}), true},
    {"TopDownRgb", Video(4, -3, 24, 0, {36}), true},
    {"Rgb16", Video(3, 2, 16, 0, {16}), true},
    {"FrameSmallerThanThePicture", Video(4, 3, 24, 0, {36, 35}), false},
    {"Rgb565Masks", Masked(3, 2, 16, 0xF800, 0x07E0, 0x001F, {16, 0}), true},
    {"Rgb555Masks", Masked(3, 2, 16, 0x7C00, 0x03E0, 0x001F, {16}), true},
    {"Rgb32Masks", Masked(3, 2, 32, 0xFF0000, 0xFF00, 0xFF, {24}), true},
    {"MasksWithoutMasks16", Video(3, 2, 16, 3, {16}), true},
    {"MasksWithoutMasks32", Video(3, 2, 32, 3, {24}), true},
    {"MasksWithoutMasks24", Video(3, 2, 24, 3, {24}), false},
    {"MasksNoSubtypeHas", Masked(3, 2, 16, 0x0F00, 0x00F0, 0x000F, {16}), false},
    {"Rgb32MasksAt16Bits", Masked(3, 2, 16, 0xFF0000, 0xFF00, 0xFF, {16}), false},
    {"MaskedFrameSmallerThanThePicture", Masked(3, 2, 16, 0xF800, 0x07E0, 0x001F, {15}), false},
    {"MaskedHugePicture", Masked(30000, 30000, 16, 0xF800, 0x07E0, 0x001F, {64}), false},
    {"HugePictureSmallFrame", Video(30000, 30000, 24, 0, {16}), false},
    {"PictureOfFourGigabytes", Video(21845, 65536, 24, 0, {16}), false},
    {"PictureOfFourGigabytesTopDown", Video(21845, -65536, 24, 0, {16}), false},
    {"HeightOfLeastLong", Video(4, INT32_MIN, 24, 0, {16}), false},
    {"NoWidth", Video(0, 3, 24, 0, {0}), false},
    {"NegativeWidth", Video(-4, 3, 24, 0, {36}), false},
    {"NoHeight", Video(4, 0, 24, 0, {0}), false},
    {"ZeroBitCount", Video(4, 3, 0, 0, {36}), false},
    {"CompressedPicture", Video(640, 480, 24, kScr, {10, 0, 7}), true},
    {"CompressedPictureNoDecoderSampleHolds", Video(30000, 30000, 24, kScr, {10}), false},
    // The largest decoded picture, 256 MB at 32 bits; past it, the pictures between that and
    // the screen codec's own 256 MB at 24 bits, and the one the codec takes at exactly 256 MB.
    {"CompressedPictureOfTheLargestSide", Video(16384, 4096, 24, kScr, {64}), true},
    {"CompressedPictureOfTheLargestSideTopDown", Video(16384, -4096, 24, kScr, {64}), true},
    {"CompressedPictureOneRowPastTheLargest", Video(16384, 4097, 24, kScr, {64}), false},
    {"CompressedPicture16384x5462", Video(16384, 5462, 24, kScr, {64}), false},
    {"CompressedPicture10923x8192", Video(10923, 8192, 24, kScr, {64}), false},
    {"CompressedPicture10922x8192", Video(10922, 8192, 24, kScr, {64}), false},
    {"CompressedPicture16384x8192", Video(16384, 8192, 24, kScr, {64}), false},
    {"CompressedPicture8192Square", Video(8192, 8192, 24, kScr, {64}), true},
    {"CompressedPictureWiderThanAScreen", Video(16385, 4, 24, kScr, {64}), false},
    {"CompressedPictureTallerThanAScreenTopDown", Video(4, -16385, 24, kScr, {64}), false},
    {"CompressedPicture16384Square", Video(16384, 16384, 24, kScr, {64}), false},
    {"CompressedPicture23000Square", Video(23000, 23000, 24, kScr, {64}), false},
    // A picture the AVI source decodes itself is bound as a decoded one, whether or not a frame
    // holds it.
    {"PaletteChangedPicture", PaletteChanged(64, 48, {3072, 0}), true},
    {"PaletteChangedPictureOfTheLargestSide", PaletteChanged(16384, 4096, {0}), true},
    {"PaletteChangedPictureOneRowPastTheLargest", PaletteChanged(16384, 4097, {0}), false},
    {"PaletteChangedPictureWiderThanAScreen", PaletteChanged(16385, 4, {0, 0}), false},
    {"PaletteChangedHugePictureOverEmptyFrames", PaletteChanged(26000, 27000, {0, 0, 0, 0, 0}), false},
    // An uncompressed picture no frame holds is sized from its header alone: bound alike.
    {"RgbPictureOverEmptyFrames", Video(640, 480, 24, 0, {0, 0}), true},
    {"RgbPictureOfTheLargestSideOverEmptyFrames", Video(16384, 4096, 24, 0, {0}), true},
    {"RgbHugePictureOverEmptyFrames", Video(16000, 16000, 24, 0, {0, 0, 0}), false},
    {"RgbHugePictureWithoutFrames", Video(16000, 16000, 24, 0, {}), false},
    {"DurationPastAMediaTime", WithTimeBase(Video(64, 48, 24, kScr, {}), 0xFFFFFFFFu, 1, 300), false},
    {"LongestDurationAMediaTimeHolds", WithTimeBase(Video(64, 48, 24, kScr, {}), 0xFFFFFFFFu, 1, 200), true},
    {"NoRateIsNoDuration", WithTimeBase(Video(64, 48, 24, kScr, {}), 0xFFFFFFFFu, 0, 300), true},
    {"ChunkLargerThanASample", Video(64, 48, 24, kScr, {0x80000000u}), false},
    {"Pcm", Audio(8000, 1, {4000, 4000}), true},
    {"NoBlockAlignment", Audio(8000, 0, {16}), false},
    {"NoByteRate", Audio(0, 1, {16}), false},
    // 500 chunks of 2 GB at one byte a second: past 2^63 100-ns units.
    {"SoundPastAMediaTime",
     [] {
         AviStream s = Audio(1, 1, {});
         s.chunks.assign(500, AviChunk{0, 0x7FFFFFFF, true});
         return s;
     }(),
     false},
    {"FormatTooShort",
     [] {
         AviStream s = Audio(8000, 1, {16});
         s.format.resize(14);
         return s;
     }(),
     false},
    {"OtherStreamType", OfType(Video(4, 3, 24, 0, {36}), MakeFourCC('t', 'x', 't', 's')), false},
    // A 5-6-5 picture's colours are its pixels': an optimising table behind its masks, or none
    // where its header promised one (the pictures' colour tables: PictureFormatCases).
    {"MaskedTableBehindItsMasks", MaskedWithTable(2, 2), true},
    {"MaskedPromisedTableMissing", MaskedWithTable(16, 0), true},
};

class AviStreamChecksTest : public testing::TestWithParam<StreamCase>
{
};

TEST_P(AviStreamChecksTest, OffersOnlyStreamsThatFitTheirSamplesAndTimes)
{
    EXPECT_EQ(IsOfferableStream(GetParam().stream), GetParam().offerable);
}

INSTANTIATE_TEST_SUITE_P(Streams, AviStreamChecksTest, testing::ValuesIn(kStreamCases),
                         [](const testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

class PictureFormatChecksTest : public testing::TestWithParam<PictureFormatCase>
{
};

TEST_P(PictureFormatChecksTest, OffersAPictureWhoseColoursItsBlockHolds)
{
    EXPECT_EQ(IsOfferableStream(PictureFormatStream(GetParam())), GetParam().offered);
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureFormatChecksTest, testing::ValuesIn(PictureFormatCases()),
                         [](const testing::TestParamInfo<PictureFormatCase>& info) {
                             return std::string(info.param.name);
                         });

// A 5-6-5 picture's optimising table lies behind its three masks: one entry there is no table of
// four, though the masks' bytes and it would hold four.
TEST(AviStreamChecksTest, AMaskedPicturesTableLiesBehindItsMasks)
{
    struct
    {
        uint32_t clrUsed;
        uint32_t stored;
        uint32_t entries;
    } const cases[] = {{2, 2, 2}, {4, 1, 0}, {16, 0, 0}, {0, 3, 0}};
    for (const auto& c : cases)
    {
        const AviStream stream = MaskedWithTable(c.clrUsed, c.stored);
        DibColourTable table;
        ASSERT_TRUE(DibColourTableOf(stream.format.data(), stream.format.size(), table)) << c.clrUsed;
        EXPECT_EQ(table.offset, 52u);
        EXPECT_EQ(table.entries, c.entries) << c.clrUsed << " promised, " << c.stored << " stored";
    }
}

// One bound for a screen-codec picture: what a source offers, the codec takes (a picture it
// refused after being offered would end in "required codec is not installed").
TEST(AviStreamChecksTest, EveryOfferedScreenCodecPictureIsOneTheCodecTakes)
{
    const int32_t sides[] = {1, 2, 640, 4095, 4096, 4097, 5461, 5462, 8191, 8192, 8193, 10922, 10923, 16383, 16384};
    int offered = 0;
    for (int32_t width : sides)
    {
        for (int32_t height : sides)
        {
            if (IsOfferableStream(Video(width, height, 24, kScr, {64})))
            {
                ++offered;
                EXPECT_TRUE(ScrGetGeometry(width, height, 24, nullptr)) << width << "x" << height;
            }
        }
    }
    EXPECT_GT(offered, 100);
}

TEST(AviStreamChecksTest, PictureBytesInSixtyFourBits)
{
    struct
    {
        int64_t width;
        int64_t height;
        uint32_t bitCount;
        uint64_t bytes;
    } const cases[] = {
        {4, 3, 24, 36},         {1, 1, 1, 4},
        {100, -100, 24, 30000}, {30000, 30000, 24, 0},
        {21845, 65536, 24, 0},  {21845, -65536, 24, 0},
        {INT32_MAX, 1, 32, 0},  {1, INT32_MIN, 8, 0},
        {16384, 32768, 32, 0},  {16383, 32767, 32, 2147287044u},
        {0, 3, 24, 0},          {4, 3, 33, 0},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(DibImageBytes(c.width, c.height, c.bitCount), c.bytes)
            << c.width << "x" << c.height << "x" << c.bitCount;
    }
}

TEST(AviStreamChecksTest, StepsTimeRefusesWhatAMediaTimeCannotHold)
{
    int64_t time = -1;
    EXPECT_TRUE(StreamStepsTime(15, 1, 15, time));
    EXPECT_EQ(time, 10000000);
    EXPECT_TRUE(StreamStepsTime(1000, 0xFFFFFFFFu, 0, time));
    EXPECT_EQ(time, 0);
    EXPECT_TRUE(StreamStepsTime(214, 0xFFFFFFFFu, 1, time));
    EXPECT_GT(time, 0);
    EXPECT_FALSE(StreamStepsTime(215, 0xFFFFFFFFu, 1, time));
    EXPECT_FALSE(StreamStepsTime(UINT64_MAX, 0xFFFFFFFFu, 1, time));
}

} // namespace
