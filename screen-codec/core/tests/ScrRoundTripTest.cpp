// Random picture sequences through the encoder and the decoder, frame by
// frame; every image stream is also read with the inflate-based reader,
// which knows nothing of libpng.
#include "ScrCodec.h"
#include "ScrInflatePngReader.h"
#include "ScrTestFrames.h"
#include "ScrTestPicture.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {
// Changes 0..5 random areas: noise blocks, single pixels, one-row runs.
void ChangeRandomAreas(std::mt19937& random, ScrTestPicture& picture)
{
    // Zero areas is a valid draw, so the sequences also contain frames identical to the one
    // before.
    const int areas = static_cast<int>(random() % 6);
    for (int i = 0; i < areas; ++i)
    {
        const int32_t left = static_cast<int32_t>(random() % picture.width);
        const int32_t top = static_cast<int32_t>(random() % picture.height);
        int32_t right = left + 1;
        int32_t bottom = top + 1;
        switch (random() % 3)
        {
        case 0:
            // The remainder keeps the area inside the picture: with width 10 and left 7, random()
            // % 3 gives 0 to 2, so right is 8 to 10 and the area is never empty.
            right = left + 1 + static_cast<int32_t>(random() % (picture.width - left));
            bottom = top + 1 + static_cast<int32_t>(random() % (picture.height - top));
            break;
        case 1:
            right = left + 1 + static_cast<int32_t>(random() % (picture.width - left));
            break;
        default:
            break;
        }
        picture.FillRandom(random, left, top, right, bottom);
    }
}

// The stream of `entry` read with the independent reader equals the picture's rectangle.
void ExpectStandardPng(const std::vector<uint8_t>& frame, const ScrTestEntry& entry, const ScrTestPicture& picture)
{
    // The codec's stream carries no signature or IHDR, so both are rebuilt from the rectangle's
    // size before the reader can take it.
    std::vector<uint8_t> png = PngSignatureAndHeader(entry.right - entry.left, entry.bottom - entry.top);
    png.insert(png.end(), frame.begin() + entry.streamOffset, frame.begin() + entry.streamOffset + entry.bytes);
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(InflatePngDecode(png, &width, &height, &pixels));
    const size_t rowBytes = size_t{width} * 3;
    for (uint32_t row = 0; row < height; ++row)
    {
        // The reader's rows start at the rectangle's own corner, so the expected row is shifted by
        // entry.top rows and by three bytes for each column of entry.left.
        const uint8_t* expected = picture.Row(static_cast<int32_t>(entry.top + row)) + entry.left * 3;
        ASSERT_TRUE(std::equal(expected, expected + rowBytes, pixels.begin() + row * rowBytes)) << "row " << row;
    }
}

// Each seed fixes the picture size, key frame spacing, quality and changes, so a failure can be
// repeated from the seed in the trace. The encoder, the decoder and both pictures live through all
// 12 frames, which makes later frames depend on earlier ones.
TEST(ScrRoundTrip, RandomSequencesDecodeExactly)
{
    int coded = 0;
    int skipped = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed)
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const auto width = static_cast<int32_t>(8 + random() % 90);
        const auto height = static_cast<int32_t>(8 + random() % 60);
        CScrCodec encoder;
        CScrCodec decoder;
        ASSERT_EQ(encoder.ScrInitEncoder(width, height, 24), 1);
        ASSERT_EQ(decoder.ScrInitDecoder(width, height, 24), 1);
        encoder.ScrSetKeyFrameSpacing(static_cast<int32_t>(random() % 4));
        ASSERT_EQ(encoder.ScrSetEncodingQuality(static_cast<int32_t>(1 + random() % 9)), 1);
        encoder.ScrStartEncoding();
        ScrTestPicture picture(width, height);
        ScrTestPicture decoded(width, height);
        for (int frame = 0; frame < 12; ++frame)
        {
            ChangeRandomAreas(random, picture);
            const ScrEncoded encoded = EncodeFrame(encoder, picture);
            // The picture keeps the changes of a skipped frame while the decoder is told nothing,
            // so the next coded frame must bring those changes over as well for the comparison to
            // hold.
            if (encoded.result == 0)
            {
                ++skipped; // a frame that does not fit in the image size
                continue;
            }
            ++coded;
            ASSERT_EQ(encoded.result, 1);
            // Success is 0 here but 1 on the encoder side. The key frame flag is handed over
            // separately from the frame bytes.
            ASSERT_EQ(DecodeFrame(decoder, encoded.frame, encoded.keyFrame ? 1 : 0, &decoded), 0);
            ASSERT_TRUE(SamePixels(picture, decoded.bytes.data())) << "frame " << frame;
            for (const ScrTestEntry& entry : FrameEntries(encoded.frame))
                ExpectStandardPng(encoded.frame, entry, picture);
        }
    }
    // Keeps the test from passing with hardly anything decoded: of 480 frames at most 53 may be
    // skipped, since 427 > 424 holds but 426 > 432 does not.
    EXPECT_GT(coded, 8 * skipped) << coded << " frames coded, " << skipped << " did not fit";
}

TEST(ScrRoundTrip, IndependentReaderTakesStreamWithoutIend)
{
    CScrCodec encoder;
    ASSERT_EQ(encoder.ScrInitEncoder(40, 30, 24), 1);
    ScrTestPicture picture(40, 30);
    std::mt19937 random(99);
    picture.FillRandom(random, 5, 5, 15, 9);
    std::vector<uint8_t> frame = EncodeFrame(encoder, picture).frame;
    ASSERT_FALSE(frame.empty());
    ScrTestEntry entry = FrameEntries(frame).at(0);
    // A closing IEND chunk is 12 bytes: length, type and CRC, four each. The type therefore starts
    // 8 bytes before the end, and its letters read as a little-endian number give 0x444E4549.
    ASSERT_EQ(ReadLe(frame, frame.size() - 8, 4), 0x444E4549u) << "the stream ends with IEND";
    // Frame and entry must shrink by the same 12 bytes, or the range copied by ExpectStandardPng
    // would run past the end of the frame. The reader then stops because its input is used up, not
    // at IEND.
    frame.resize(frame.size() - 12);
    entry.bytes -= 12;
    ExpectStandardPng(frame, entry, picture);
}

// Far more pending runs than the old fixed segment stack held: the frame is
// still coded, as one rectangle, and decodes.
TEST(ScrRoundTrip, BrickWallFrameIsCoded)
{
    const int32_t width = 1920;
    const int32_t height = 1080;
    CScrCodec encoder;
    CScrCodec decoder;
    ASSERT_EQ(encoder.ScrInitEncoder(width, height, 24), 1);
    ASSERT_EQ(decoder.ScrInitDecoder(width, height, 24), 1);
    ScrTestPicture picture(width, height);
    ScrTestPicture decoded(width, height);
    // The first frame is spent on the untouched picture, so that the wall is coded as a change
    // against it and not as the opening key frame.
    ASSERT_EQ(EncodeFrame(encoder, picture).keyFrame, 1);
    for (int32_t row = 0; row < height; ++row)
    {
        for (int32_t column = (row % 2) * 2; column < width; ++column)
        {
            // Row 0 sets columns 0 to 2 and leaves 3 open; row 1 sets 2 to 4 and leaves 5 open.
            // Neighbouring rows share columns such as 2, which links all bricks into one area.
            if ((column - (row % 2) * 2) % 4 != 3)
                picture.SetPixel(column, row, 0xFF, 0xFF, 0xFF);
        }
    }
    const ScrEncoded encoded = EncodeFrame(encoder, picture);
    ASSERT_EQ(encoded.result, 1);
    EXPECT_EQ(encoded.keyFrame, 0);
    EXPECT_EQ(FrameEntries(encoded.frame).size(), 1u);
    ASSERT_EQ(DecodeFrame(decoder, encoded.frame, 0, &decoded), 0);
    EXPECT_TRUE(SamePixels(picture, decoded.bytes.data()));
}
} // namespace

namespace {
// Isolated pixels 12 apart: each is a rectangle that joins no other, more
// than the 16-bit count can hold, so the frame is coded as a key frame.
TEST(ScrRoundTrip, MoreThan65535RectanglesCodeAKeyFrame)
{
    // 257 columns by 256 rows of isolated pixels make 65792 rectangles, just over the limit of
    // 65535. Shrinking either factor by one or two can drop the count to the limit or below and
    // defeat the test.
    const int32_t width = 257 * 12;
    const int32_t height = 256 * 12;
    CScrCodec encoder;
    CScrCodec decoder;
    ASSERT_EQ(encoder.ScrInitEncoder(width, height, 24), 1);
    ASSERT_EQ(decoder.ScrInitDecoder(width, height, 24), 1);
    ScrTestPicture picture(width, height);
    ScrTestPicture decoded(width, height);
    ASSERT_EQ(EncodeFrame(encoder, picture).keyFrame, 1);
    // The step of 12 must stay wide enough that neighbouring pixels are not joined, because joined
    // rectangles would lower the count.
    for (int32_t row = 0; row < height; row += 12)
    {
        for (int32_t column = 0; column < width; column += 12)
            picture.SetPixel(column, row, 0x10, 0x20, 0x30);
    }
    const ScrEncoded encoded = EncodeFrame(encoder, picture);
    ASSERT_EQ(encoded.result, 1);
    EXPECT_EQ(encoded.keyFrame, 1);
    const std::vector<ScrTestEntry> entries = FrameEntries(encoded.frame);
    // One entry reaching the right edge shows that the many small rectangles were given up for a
    // single large one.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].right, static_cast<uint32_t>(width));
    ASSERT_EQ(DecodeFrame(decoder, encoded.frame, 1, &decoded), 0);
    EXPECT_TRUE(SamePixels(picture, decoded.bytes.data()));
    // The schedule goes on from that key frame: with spacing 0 no more key frames.
    picture.SetPixel(1, 1, 1, 2, 3);
    EXPECT_EQ(EncodeFrame(encoder, picture).keyFrame, 0);
}
} // namespace
