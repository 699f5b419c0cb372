// Decoder result codes for well-formed and damaged frames. Every damaged
// frame is a real coded frame with one field or byte changed; the decoder
// gets a copy of exactly the given length, so a read past it shows under
// the sanitizers.
#include "ScrCodec.h"
#include "ScrTestFrames.h"
#include "ScrTestPicture.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

namespace {
// A row is 48 * 3 = 144 bytes, a multiple of four, so these pictures have no row padding.
constexpr int32_t kWidth = 48;
constexpr int32_t kHeight = 32;
// The literal is above the largest int32_t; the cast keeps its bits and gives the negative result
// code -2147418113.
constexpr int32_t kUnexpected = static_cast<int32_t>(0x8000FFFFu);

// A key frame of `first` and a difference frame with two rectangles that
// turns it into `second`.
class DecoderFrames : public ::testing::Test
{
protected:
    // The checks in here are EXPECT, because the ASSERT macros return from the function and do not
    // compile in a constructor.
    DecoderFrames() : first(kWidth, kHeight), second(kWidth, kHeight), output(kWidth, kHeight)
    {
        std::mt19937 random(21);
        first.FillRandom(random, 4, 4, 12, 12);
        // Starting from a copy leaves just the two areas filled below different. They lie far
        // apart, so the encoder lists them as two rectangles, the upper left one first.
        second = first;
        second.FillRandom(random, 1, 1, 3, 3);
        second.FillRandom(random, 30, 20, 40, 28);
        CScrCodec encoder;
        EXPECT_EQ(encoder.ScrInitEncoder(kWidth, kHeight, 24), 1);
        const ScrEncoded key = EncodeFrame(encoder, first);
        const ScrEncoded delta = EncodeFrame(encoder, second);
        EXPECT_EQ(key.keyFrame, 1);
        EXPECT_EQ(FrameEntries(delta.frame).size(), 2u);
        keyFrame = key.frame;
        deltaFrame = delta.frame;
        EXPECT_EQ(decoder.ScrInitDecoder(kWidth, kHeight, 24), 1);
    }

    // Initialised but not yet given a frame, so each test chooses the picture it starts from.
    CScrCodec decoder;
    ScrTestPicture first, second, output;
    std::vector<uint8_t> keyFrame, deltaFrame;
};

TEST_F(DecoderFrames, KeyThenDeltaGivesBothPictures)
{
    ASSERT_EQ(DecodeFrame(decoder, keyFrame, 1, &output), 0);
    EXPECT_TRUE(SamePixels(first, output.bytes.data()));
    ASSERT_EQ(DecodeFrame(decoder, deltaFrame, 0, &output), 0);
    EXPECT_TRUE(SamePixels(second, output.bytes.data()));
}

TEST_F(DecoderFrames, DeltaAsFirstFramePaintsOverBlack)
{
    ASSERT_EQ(DecodeFrame(decoder, deltaFrame, 0, &output), 0);
    // A fresh picture is black, like the decoder's own before its first frame, so copying in the
    // listed rectangles gives the whole expected result. Right and bottom are exclusive, and a
    // pixel takes three bytes.
    ScrTestPicture expected(kWidth, kHeight);
    for (const ScrTestEntry& e : FrameEntries(deltaFrame))
    {
        for (uint32_t row = e.top; row < e.bottom; ++row)
            std::copy(second.Row(row) + e.left * 3, second.Row(row) + e.right * 3, expected.Row(row) + e.left * 3);
    }
    EXPECT_TRUE(SamePixels(expected, output.bytes.data()));
}

TEST_F(DecoderFrames, EmptyDeltaCopiesOutTheCurrentPicture)
{
    ASSERT_EQ(DecodeFrame(decoder, keyFrame, 1, &output), 0);
    ScrTestPicture copy(kWidth, kHeight);
    // Two zero bytes are a count of zero with no table after it. `copy` starts black, so the
    // pixels of `first` can only come from the picture the decoder kept.
    ASSERT_EQ(DecodeFrame(decoder, {0, 0}, 0, &copy), 0);
    EXPECT_TRUE(SamePixels(first, copy.bytes.data()));
}

TEST_F(DecoderFrames, KeyFrameListingTwoRectanglesPaintsOnlyTheFirst)
{
    ASSERT_EQ(DecodeFrame(decoder, keyFrame, 1, &output), 0);
    // The difference frame's bytes go in with the key flag set. Outside entry 0 the result must
    // still equal `first`, so a key frame does not clear the picture before it paints.
    ASSERT_EQ(DecodeFrame(decoder, deltaFrame, 1, &output), 0);
    const ScrTestEntry firstEntry = FrameEntries(deltaFrame).at(0);
    ScrTestPicture expected = first;
    for (uint32_t row = firstEntry.top; row < firstEntry.bottom; ++row)
        std::copy(second.Row(row) + firstEntry.left * 3, second.Row(row) + firstEntry.right * 3,
                  expected.Row(row) + firstEntry.left * 3);
    EXPECT_TRUE(SamePixels(expected, output.bytes.data()));
}

// A stream cut after its last IDAT chunk (no IEND) is still complete image data.
TEST_F(DecoderFrames, StreamWithoutIendDecodes)
{
    // An IEND chunk is 12 bytes: a zero length, the type and a checksum of four bytes each. Its
    // type therefore starts 8 bytes before the end, which the next line checks.
    std::vector<uint8_t> cut(keyFrame.begin(), keyFrame.end() - 12);
    ASSERT_EQ(ReadLe(keyFrame, keyFrame.size() - 8, 4), 0x444E4549u) << "the stream ends with IEND";
    // The stream length in the table must shrink with the frame. Left as it was, it would reach
    // past the input and the frame would be refused for that, as in the case
    // KeyStreamLongerThanInput.
    WriteLe(cut, 10, 4, ReadLe(cut, 10, 4) - 12);
    ASSERT_EQ(DecodeFrame(decoder, cut, 1, &output), 0);
    EXPECT_TRUE(SamePixels(first, output.bytes.data()));
}

TEST_F(DecoderFrames, FailedSecondRectangleLeavesTheFirstPainted)
{
    ASSERT_EQ(DecodeFrame(decoder, keyFrame, 1, &output), 0);
    std::vector<uint8_t> damaged = deltaFrame;
    const ScrTestEntry last = FrameEntries(damaged).at(1);
    // Only the second stream is damaged, so the first rectangle is painted before the decoder
    // meets the fault.
    damaged[last.streamOffset + 10] ^= 0xFF;
    ScrTestPicture untouched(kWidth, kHeight);
    ASSERT_EQ(DecodeFrame(decoder, damaged, 0, &untouched), 1);
    EXPECT_TRUE(SamePixels(ScrTestPicture(kWidth, kHeight), untouched.bytes.data())) << "output not written";
    // The failed call wrote no output, so an empty difference frame is used to read back the
    // picture the decoder now holds.
    ASSERT_EQ(DecodeFrame(decoder, {0, 0}, 0, &output), 0);
    const ScrTestEntry firstEntry = FrameEntries(deltaFrame).at(0);
    ScrTestPicture expected = first;
    for (uint32_t row = firstEntry.top; row < firstEntry.bottom; ++row)
        std::copy(second.Row(row) + firstEntry.left * 3, second.Row(row) + firstEntry.right * 3,
                  expected.Row(row) + firstEntry.left * 3);
    EXPECT_TRUE(SamePixels(expected, output.bytes.data()));
}

struct DamageCase
{
    const char* name;
    bool key;
    std::function<void(std::vector<uint8_t>&)> damage;
    int32_t expected;
};

std::vector<DamageCase> DamageCases()
{
    // The returned lambdas capture by value, since the parameters they use are gone once the outer
    // lambda has returned.
    auto setField = [](size_t at, int size, uint32_t value) {
        return [=](std::vector<uint8_t>& f) { WriteLe(f, at, size, value); };
    };
    auto resize = [](size_t size) { return [=](std::vector<uint8_t>& f) { f.resize(size); }; };
    auto shorten = [](size_t by) { return [=](std::vector<uint8_t>& f) { f.resize(f.size() - by); }; };
    // A frame is a 2-byte count, then 12-byte entries of left, top, right and bottom (2 bytes
    // each) and the stream length (4 bytes), then the streams. Entry 0 starts at offset 2 and
    // entry 1 at 14.
    const size_t secondEntry = 2 + 12;
    // A key frame gives 122 when its sizes do not fit the input and kUnexpected for a bad
    // rectangle or stream; a difference frame gives 1 for either. A count of 0xFFFF would need a
    // table of 2 + 65535 * 12 = 786422 bytes. A length of 0xFFFFFFFF added to 14 in 32 bits would
    // wrap to 13 and seem to fit.
    return {
        {"KeyEmptyInput", true, resize(0), 122},
        {"KeyOneByte", true, resize(1), 122},
        {"KeyCountZero", true, setField(0, 2, 0), 122},
        {"KeyTableOnly", true, resize(14), 122},
        {"KeyHalfATable", true, resize(8), 122},
        {"KeyStreamLongerThanInput", true, shorten(1), 122},
        {"KeyCountBeyondInput", true, setField(0, 2, 0xFFFF), 122},
        {"KeyBytesHuge", true, setField(10, 4, 0xFFFFFFFFu), 122},
        {"KeyRectWiderThanPicture", true, setField(6, 2, kWidth + 1), kUnexpected},
        {"KeyRectTallerThanPicture", true, setField(8, 2, kHeight + 1), kUnexpected},
        {"KeyRectEmpty", true, setField(2, 2, kWidth), kUnexpected},
        {"KeyStreamDamaged", true, [](std::vector<uint8_t>& f) { f[14 + 12] ^= 0x40; }, kUnexpected},
        {"KeyStreamEndsEarly", true,
         [](std::vector<uint8_t>& f) {
             // The length field and the input are cut to match, so the size check passes and it is
             // the image data that ends too soon: kUnexpected, not 122.
             const uint32_t half = ReadLe(f, 10, 4) / 2;
             WriteLe(f, 10, 4, half);
             f.resize(14 + half);
         },
         kUnexpected},
        {"DeltaEmptyInput", false, resize(0), 1},
        {"DeltaOneByte", false, resize(1), 1},
        {"DeltaTableBeyondInput", false, setField(0, 2, 0xFFFF), 1},
        {"DeltaTableCut", false, resize(2 + 12 + 6), 1},
        {"DeltaLastStreamCut", false, shorten(1), 1},
        {"DeltaBytesHuge", false, setField(secondEntry + 8, 4, 0xFFFFFFFFu), 1},
        {"DeltaRectOutsidePicture", false, setField(secondEntry + 4, 2, 0xFFFF), 1},
        {"DeltaRectRowsOutsidePicture", false, setField(secondEntry + 6, 2, kHeight + 1), 1},
        {"DeltaRectEmpty", false, setField(secondEntry + 2, 2, 29), 1},
        {"DeltaFirstStreamDamaged", false, [](std::vector<uint8_t>& f) { f[2 + 24 + 20] ^= 0x01; }, 1},
    };
}

class DecoderDamage : public DecoderFrames, public ::testing::WithParamInterface<DamageCase>
{
};

TEST_P(DecoderDamage, GivesTheFailureCode)
{
    const DamageCase& c = GetParam();
    // An intact key frame first gives the decoder a picture that is not black, so output written
    // by the failing call would show against the black `untouched`.
    ASSERT_EQ(DecodeFrame(decoder, keyFrame, 1, &output), 0);
    std::vector<uint8_t> frame = c.key ? keyFrame : deltaFrame;
    c.damage(frame);
    ScrTestPicture untouched(kWidth, kHeight);
    EXPECT_EQ(DecodeFrame(decoder, frame, c.key ? 1 : 0, &untouched), c.expected);
    EXPECT_TRUE(SamePixels(ScrTestPicture(kWidth, kHeight), untouched.bytes.data())) << "output not written";
}

// GoogleTest needs these names to be unique and free of spaces and punctuation, which a new case
// must keep to.
INSTANTIATE_TEST_SUITE_P(Frames, DecoderDamage, ::testing::ValuesIn(DamageCases()),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST(ScrDecoder, NullPointersAndMissingInitialisation)
{
    CScrCodec codec;
    const uint8_t empty[2] = {0, 0};
    // Four rows of 4 * 3 = 12 bytes take 48 bytes, so 64 are enough.
    std::vector<uint8_t> output(16 * 4);
    const auto* frame = reinterpret_cast<const SCR_FRAME*>(empty);
    // The pointers and the length are valid here, so only the missing initialisation can fail the
    // call; the same call gives 0 at the end.
    EXPECT_EQ(codec.ScrDecode(frame, output.data(), 2, 0), kUnexpected);
    ASSERT_EQ(codec.ScrInitDecoder(4, 4, 24), 1);
    EXPECT_EQ(codec.ScrDecode(nullptr, output.data(), 2, 0), -13);
    EXPECT_EQ(codec.ScrDecode(frame, nullptr, 2, 0), -13);
    EXPECT_EQ(codec.ScrDecode(frame, output.data(), 2, 0), 0);
}
} // namespace
