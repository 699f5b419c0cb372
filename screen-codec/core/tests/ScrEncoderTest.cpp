// Encoder: geometry and settings checks, key-frame schedule, frame layout and
// the failures that must leave the stream usable.
#include "ScrCodec.h"
#include "ScrTestFrames.h"
#include "ScrTestPicture.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {
struct GeometryCase
{
    int32_t width, height, bits;
    int32_t encoder, decoder;
};

TEST(ScrCodecGeometry, InitRefusesWhatCannotBeCoded)
{
    // The last two columns are the results expected from the encoder and from the decoder. In the
    // last row 40000 * 3 * 17896 = 2147520000 bytes is 36353 above the limit; one row of pixels
    // less would fit.
    const GeometryCase cases[] = {
        {16, 16, 24, 1, 1},
        {1, 1, 24, 1, 1},
        {0, 16, 24, -13, -13},
        {16, 0, 24, -13, -13},
        {16, -16, 24, -13, -13},
        {16, 16, 32, -13, -13},
        {65535, 2, 24, 1, 1},
        {65536, 2, 24, -13, 1}, // frame coordinates are 16-bit
        {2, 65536, 24, -13, 1},
        {30000, 30000, 24, -13, -13},  // 2.7e9 bytes: image size beyond 32 bits
        {0x7FFFFFFF, 1, 24, -13, -13}, // the stride itself overflows
        {40000, 17896, 24, -13, -13},  // 120000 x 17896 just over 2^31 - 1
    };
    for (const GeometryCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "x" + std::to_string(c.bits));
        // Each direction gets its own codec, so an accepted call for one cannot affect the answer
        // for the other.
        CScrCodec encoder;
        EXPECT_EQ(encoder.ScrInitEncoder(c.width, c.height, c.bits), c.encoder);
        CScrCodec decoder;
        EXPECT_EQ(decoder.ScrInitDecoder(c.width, c.height, c.bits), c.decoder);
    }
}

TEST(ScrCodecGeometry, RefusedInitKeepsTheWorkingGeometry)
{
    CScrCodec codec;
    ASSERT_EQ(codec.ScrInitEncoder(8, 4, 24), 1);
    // 70000 does not fit a 16-bit coordinate. The key frame's rectangle below must still be 8 by
    // 4, which shows that the refused call stored nothing of its geometry.
    EXPECT_EQ(codec.ScrInitEncoder(8, 70000, 24), -13);
    ScrTestPicture picture(8, 4);
    const ScrEncoded key = EncodeFrame(codec, picture);
    ASSERT_EQ(key.result, 1);
    EXPECT_EQ(FrameEntries(key.frame).at(0).right, 8u);
    EXPECT_EQ(FrameEntries(key.frame).at(0).bottom, 4u);
}

TEST(ScrCodecSettings, QualityFactorTakesOnlyOneToNineFromTheLowByte)
{
    // 0x105 has the low byte 5 and is accepted as 5, while 0x100 has the low byte 0 and -1 the low
    // byte 255, so both are refused. Each case starts with a new codec, so the 2 read back after a
    // refusal is also the value of a codec never set.
    const struct
    {
        int32_t given;
        int32_t result;
        uint8_t stored;
    } cases[] = {{1, 1, 1}, {9, 1, 9}, {0, -21, 2}, {10, -21, 2}, {0x105, 1, 5}, {0x100, -21, 2}, {-1, -21, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.given);
        CScrCodec codec;
        EXPECT_EQ(codec.ScrSetEncodingQuality(c.given), c.result);
        uint8_t quality = 0;
        EXPECT_EQ(codec.ScrGetEncodingQuality(&quality), 1);
        EXPECT_EQ(quality, c.stored);
    }
}

TEST(ScrCodecSettings, NullPointersAndMissingInitialisation)
{
    CScrCodec codec;
    ScrTestPicture picture(4, 4);
    std::vector<uint8_t> output(picture.bytes.size());
    uint32_t length = 0;
    int key = 0;
    // With every pointer valid, 21 can only come from the missing initialisation. After it, one
    // pointer at a time is null, so each check is reached on its own.
    EXPECT_EQ(codec.ScrEncode(picture.bytes.data(), output.data(), &length, &key), 21);
    ASSERT_EQ(codec.ScrInitEncoder(4, 4, 24), 1);
    EXPECT_EQ(codec.ScrEncode(nullptr, output.data(), &length, &key), -13);
    EXPECT_EQ(codec.ScrEncode(picture.bytes.data(), nullptr, &length, &key), -13);
    EXPECT_EQ(codec.ScrEncode(picture.bytes.data(), output.data(), nullptr, &key), -13);
    EXPECT_EQ(codec.ScrEncode(picture.bytes.data(), output.data(), &length, nullptr), -13);
    EXPECT_EQ(codec.ScrGetKeyFrameSpacing(nullptr), -13);
    EXPECT_EQ(codec.ScrGetEncodingQuality(nullptr), -13);
    // Starts at a value the getter must replace. A negative spacing is accepted but kept as 0, so
    // -5 reads back as 0.
    int32_t spacing = -1;
    EXPECT_EQ(codec.ScrSetKeyFrameSpacing(-5), 1);
    EXPECT_EQ(codec.ScrGetKeyFrameSpacing(&spacing), 1);
    EXPECT_EQ(spacing, 0);
}

// A script of steps: 'K' a frame that must be a key frame, 'D' a difference
// frame, 'S' ScrStartEncoding, a digit sets that spacing.
struct ScheduleCase
{
    const char* name;
    std::string script;
};

class KeyFrameSchedule : public ::testing::TestWithParam<ScheduleCase>
{
};

TEST_P(KeyFrameSchedule, FollowsSpacingAndCounter)
{
    CScrCodec codec;
    ScrTestPicture picture(16, 8);
    ASSERT_EQ(codec.ScrInitEncoder(16, 8, 24), 1);
    std::mt19937 random(7);
    int frame = 0;
    for (char step : GetParam().script)
    {
        // A setting step codes no frame and does not advance the frame number, so the trace names
        // the number of the frame that failed. Spacings in a script are limited to one digit.
        if (step >= '0' && step <= '9')
            codec.ScrSetKeyFrameSpacing(step - '0');
        else if (step == 'S')
            codec.ScrStartEncoding();
        else
        {
            SCOPED_TRACE("frame " + std::to_string(++frame));
            // One column of eight pixels changes per frame, moving right and wrapping after column
            // 15. This gives each difference frame something to code and keeps it small enough to
            // fit.
            picture.FillRandom(random, frame % 16, 0, frame % 16 + 1, 8);
            const ScrEncoded encoded = EncodeFrame(codec, picture);
            ASSERT_EQ(encoded.result, 1);
            EXPECT_EQ(encoded.keyFrame, step == 'K' ? 1 : 0);
        }
    }
}

// With spacing 2 a key frame is followed by two difference frames, then the next key frame. In
// "5SKDDDD2KDDK" four difference frames have passed when the spacing drops to 2, so the next frame
// is a key frame at once. In "1SKDK5DDDDDK" the spacing rises just after a key frame, and five
// difference frames follow. A spacing of 0 set in mid-run forces one key frame and then no more.
INSTANTIATE_TEST_SUITE_P(Scripts, KeyFrameSchedule,
                         ::testing::Values(ScheduleCase{"SpacingZeroOnlyFirstIsKey", "KDDDDD"},
                                           ScheduleCase{"SpacingZeroAfterStart", "SKDDDSKDD"},
                                           ScheduleCase{"SpacingTwoEveryThird", "2SKDDKDDKD"},
                                           ScheduleCase{"LoweredToZeroMidRunMakesNextKey", "3SKDD0KDDD"},
                                           ScheduleCase{"LoweredBelowCounterMakesNextKey", "5SKDDDD2KDDK"},
                                           ScheduleCase{"RaisedMidRunLetsRunContinue", "1SKDK5DDDDDK"}),
                         [](const ::testing::TestParamInfo<ScheduleCase>& info) { return info.param.name; });

class DeltaFrame : public ::testing::Test
{
protected:
    // Width 10: 30 bytes of pixels and two bytes of row padding.
    DeltaFrame() : picture(10, 40) { EXPECT_EQ(codec.ScrInitEncoder(10, 40, 24), 1); }

    // Gives the encoder a reference that is not all black. The ASSERT returns from this helper
    // only, so the calling test goes on after a failure here.
    void CodeKeyFrame()
    {
        std::mt19937 random(3);
        picture.FillRandom(random, 2, 3, 6, 5);
        ASSERT_EQ(EncodeFrame(codec, picture).keyFrame, 1);
    }

    CScrCodec codec;
    ScrTestPicture picture;
};

TEST_F(DeltaFrame, UnchangedPictureIsTwoBytes)
{
    CodeKeyFrame();
    const ScrEncoded encoded = EncodeFrame(codec, picture);
    ASSERT_EQ(encoded.result, 1);
    EXPECT_EQ(encoded.keyFrame, 0);
    EXPECT_EQ(encoded.frame, (std::vector<uint8_t>{0, 0}));
}

TEST_F(DeltaFrame, RowPaddingIsNeverCompared)
{
    CodeKeyFrame();
    // Bytes 0 to 29 of a row are its ten pixels; 30 and 31 are the padding. No pixel changes, so
    // the frame must be the empty one.
    for (int32_t row = 0; row < picture.height; ++row)
        picture.Row(row)[30] = picture.Row(row)[31] = 0x5A;
    EXPECT_EQ(EncodeFrame(codec, picture).frame, (std::vector<uint8_t>{0, 0}));
}

TEST_F(DeltaFrame, OneChangedPixelIsOneRectangleOfOnePixel)
{
    CodeKeyFrame();
    // Byte 9 * 3 + 1 = 28 changes by a single bit. As right and bottom are exclusive, the
    // rectangle runs from 9,4 to 10,5.
    picture.Row(4)[9 * 3 + 1] ^= 1; // green of the last pixel of row 4
    const ScrEncoded encoded = EncodeFrame(codec, picture);
    ASSERT_EQ(encoded.result, 1);
    const std::vector<ScrTestEntry> entries = FrameEntries(encoded.frame);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].left, 9u);
    EXPECT_EQ(entries[0].top, 4u);
    EXPECT_EQ(entries[0].right, 10u);
    EXPECT_EQ(entries[0].bottom, 5u);
    // The count, one table entry and the stream make up the whole frame, with no gap and nothing
    // after them.
    EXPECT_EQ(encoded.frame.size(), 2u + 12u + entries[0].bytes);
}

// Every byte of every pixel counts, whether it lies in a stretch of eight
// pixels compared as words or in the row's tail: width 21 is two stretches
// and five pixels. Each changed byte gives exactly its own pixel.
TEST(ScrCodecDeltaFrame, EveryChangedByteMarksItsPixelOnly)
{
    CScrCodec codec;
    ASSERT_EQ(codec.ScrInitEncoder(21, 3, 24), 1);
    ScrTestPicture picture(21, 3);
    ASSERT_EQ(EncodeFrame(codec, picture).keyFrame, 1);
    // The changes add up in the picture, but each coded frame becomes the reference for the next,
    // so only the newest byte differs. Byte 24 is the first of pixel 8, where the second stretch
    // begins; byte 62 belongs to pixel 20, the last of the tail.
    for (int32_t byte = 0; byte < 21 * 3; ++byte)
    {
        SCOPED_TRACE("byte " + std::to_string(byte));
        picture.Row(1)[byte] ^= 0x80;
        const ScrEncoded encoded = EncodeFrame(codec, picture);
        ASSERT_EQ(encoded.result, 1);
        const std::vector<ScrTestEntry> entries = FrameEntries(encoded.frame);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].left, static_cast<uint32_t>(byte / 3));
        EXPECT_EQ(entries[0].right, static_cast<uint32_t>(byte / 3 + 1));
        EXPECT_EQ(entries[0].top, 1u);
        EXPECT_EQ(entries[0].bottom, 2u);
    }
}

// Pictures too small to hold a key frame's table and the smallest stream.
TEST(ScrCodecKeyFrame, TinyPictureFailsWithoutWritingPastTheOutput)
{
    // The count and one entry alone take 14 bytes, while the widest of these pictures has 4 * 3 =
    // 12 bytes. Initialisation accepts the size; only coding the frame fails.
    for (int32_t width = 1; width <= 4; ++width)
    {
        SCOPED_TRACE(width);
        CScrCodec codec;
        ASSERT_EQ(codec.ScrInitEncoder(width, 1, 24), 1);
        ScrTestPicture picture(width, 1);
        EXPECT_EQ(EncodeFrame(codec, picture).result, 0);
    }
}

TEST(ScrCodecKeyFrame, IncompressibleKeyFrameFailsAndNextFrameIsKeyAgain)
{
    CScrCodec codec;
    ASSERT_EQ(codec.ScrInitEncoder(64, 64, 24), 1);
    ASSERT_EQ(codec.ScrSetEncodingQuality(1), 1);
    ScrTestPicture noise(64, 64);
    std::mt19937 random(11);
    // Deflate cannot shrink random bytes, so the stream with its headers and the table comes out
    // larger than the 64 * 64 * 3 = 12288 bytes of the picture.
    noise.FillRandom(random, 0, 0, 64, 64);
    EXPECT_EQ(EncodeFrame(codec, noise).result, 0);
    ScrTestPicture flat(64, 64);
    // The failed frame does not count as the stream's first. A difference frame here would refer
    // to a picture the decoder never received.
    const ScrEncoded retry = EncodeFrame(codec, flat);
    EXPECT_EQ(retry.result, 1);
    EXPECT_EQ(retry.keyFrame, 1);
}

// A difference frame whose rectangles do not fit is not coded; the reference
// frame stays, so the same change is found again in the next frame.
TEST(ScrCodecDeltaFrame, FailedFrameKeepsReferenceAndCounter)
{
    CScrCodec codec;
    ASSERT_EQ(codec.ScrInitEncoder(64, 64, 24), 1);
    ScrTestPicture picture(64, 64);
    ASSERT_EQ(EncodeFrame(codec, picture).keyFrame, 1);
    std::mt19937 random(5);
    // Every pixel now differs from the black reference, and noise of this size does not fit the
    // output.
    picture.FillRandom(random, 0, 0, 64, 64);
    EXPECT_EQ(EncodeFrame(codec, picture).result, 0);
    ScrTestPicture smaller(64, 64);
    // Only rows 0 and 1 differ from black. Had the failed picture become the reference, the rows
    // below would differ too and the rectangle would reach down to 64.
    smaller.FillRandom(random, 0, 0, 64, 2);
    const ScrEncoded encoded = EncodeFrame(codec, smaller);
    ASSERT_EQ(encoded.result, 1);
    // A failed difference frame does not force a key frame, unlike a failed key frame.
    EXPECT_EQ(encoded.keyFrame, 0);
    const std::vector<ScrTestEntry> entries = FrameEntries(encoded.frame);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].bottom, 2u) << "compared against the black reference, not the failed picture";
}
} // namespace
