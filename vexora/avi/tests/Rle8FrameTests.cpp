// Run-length coded 8-bit frames as the AVI source checks and decodes them: whole frames of a 4 x 3
// picture give their pixels (what a frame does not reach keeps what the picture held), and data
// that is not a whole frame of the picture is refused, raw 8-bit pixels under a run-length header
// among it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Rle8Frame.h"

namespace {

const uint32_t kWidth = 4;
const uint32_t kHeight = 3;
// The rows, bottom first, of a picture every pixel of which holds 9 before the frame.
const char kUntouched[] = "9999/9999/9999";

struct FrameCase
{
    const char* name;
    std::vector<uint8_t> data;
    // The decoded rows, bottom first, one digit an index; empty for a frame that is refused.
    const char* rows;
};

const FrameCase kFrames[] = {
    {"RunsAndEndsOfLine", {4, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 1}, "1111/2222/3333"},
    {"RunsFillingEachRowToTheEnd", {2, 1, 2, 2, 0, 0, 4, 3, 0, 0, 1, 4, 3, 5, 0, 1}, "1122/3333/4555"},
    // A span of three indexes is padded to a whole word; one of four is not.
    {"Spans", {0, 3, 1, 2, 3, 0, 0, 0, 0, 4, 4, 5, 6, 7, 0, 0, 1, 8, 0, 1}, "1239/4567/8999"},
    // A move right and up leaves what it passes over as it was.
    {"Move", {1, 1, 0, 2, 2, 1, 1, 2, 0, 1}, "1999/9992/9999"},
    // A row ended early keeps the rest; the picture ends before its top row.
    {"EndOfPictureEarly", {2, 1, 0, 0, 1, 2, 0, 1}, "1199/2999/9999"},
    // Every row ended and no end of the picture: whole.
    {"EveryRowEndedWithoutTheEnd", {4, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 0}, "1111/2222/3333"},
    {"MoveToTheTopThenTheEnd", {0, 2, 4, 3, 0, 1}, kUntouched},
    {"EmptyIsNoFrame", {}, nullptr},
    {"RunPastTheRowsEnd", {5, 1, 0, 1}, nullptr},
    {"RunsPastTheRowsEnd", {3, 1, 2, 1, 0, 1}, nullptr},
    {"SpanPastTheRowsEnd", {1, 1, 0, 4, 1, 2, 3, 4, 0, 1}, nullptr},
    {"SpanCutByTheEnd", {0, 4, 1, 2}, nullptr},
    {"SpansPaddingCutByTheEnd", {0, 3, 1, 2, 3}, nullptr},
    {"MovePastTheRight", {2, 1, 0, 2, 3, 0, 0, 1}, nullptr},
    {"MovePastTheTop", {0, 2, 0, 4, 0, 1}, nullptr},
    {"MoveCutByTheEnd", {0, 2, 1}, nullptr},
    {"EndOfLinePastTheTop", {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, nullptr},
    {"RunAfterTheTopRow", {0, 0, 0, 0, 0, 0, 1, 1, 0, 1}, nullptr},
    {"EndsInTheMiddleOfThePicture", {4, 1, 0, 0}, nullptr},
    {"OddByteAtTheEnd", {4, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 0, 7}, nullptr},
    // The raw pixels of a 4 x 3 picture of index 3 below index 1, under a run-length header.
    {"RawPixels", {3, 3, 3, 3, 3, 3, 3, 3, 1, 1, 1, 1}, nullptr},
};

// The picture's rows, bottom first, as digits.
std::string Rows(const std::vector<uint8_t>& pixels, size_t stride)
{
    std::string rows;
    for (uint32_t y = 0; y < kHeight; ++y)
    {
        if (y != 0)
        {
            rows += '/';
        }
        for (uint32_t x = 0; x < kWidth; ++x)
        {
            rows += static_cast<char>('0' + pixels[y * stride + x]);
        }
    }
    return rows;
}

class Rle8FrameTest : public testing::TestWithParam<FrameCase>
{
};

TEST_P(Rle8FrameTest, DecodesAWholeFrameOntoThePictureAndRefusesAnyOther)
{
    const FrameCase& c = GetParam();
    // Rows padded to a word, with a guard byte past each row's last pixel.
    const size_t stride = 8;
    std::vector<uint8_t> pixels(stride * kHeight, 9);
    Rle8Picture picture;
    picture.pixels = pixels.data();
    picture.width = kWidth;
    picture.height = kHeight;
    picture.stride = stride;
    Rle8Picture size = picture;
    size.pixels = nullptr;
    const bool whole = c.rows != nullptr;
    EXPECT_EQ(DecodeRle8Frame(c.data.data(), c.data.size(), size), whole) << "checked";
    EXPECT_EQ(DecodeRle8Frame(c.data.data(), c.data.size(), picture), whole) << "decoded";
    if (whole)
    {
        EXPECT_EQ(Rows(pixels, stride), c.rows);
    }
    for (uint32_t y = 0; y < kHeight; ++y)
    {
        for (size_t x = kWidth; x < stride; ++x)
        {
            EXPECT_EQ(pixels[y * stride + x], 9) << "written past row " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, Rle8FrameTest, testing::ValuesIn(kFrames),
                         [](const testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

} // namespace
