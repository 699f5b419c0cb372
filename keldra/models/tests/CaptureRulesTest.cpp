/*
 * Calls the capture rule functions with tables of inputs and compares what they return with fixed
 * answers. No control, device or COM apartment is involved and the cases share no state, so their
 * order does not matter. Input without an answer is refused in two ways: KeldraStartMode throws
 * for an unknown capture mode, while the rate and the multiplication return -1.
 */
#include <gtest/gtest.h>

#include "CVxException.h"
#include "KeldraCaptureRules.h"

namespace {
TEST(CaptureRules, StartModeForEachCaptureMode)
{
    const struct
    {
        int captureMode;
        BOOL audio;
        int startMode;
    } cases[] = {{0, FALSE, 0}, {0, TRUE, 0}, {1, FALSE, 5}, {1, TRUE, 8}, {2, FALSE, 4}, {2, TRUE, 7}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.startMode, KeldraStartMode(c.captureMode, c.audio)) << c.captureMode << c.audio;
    }
    EXPECT_THROW(KeldraStartMode(3, FALSE), CVxException);
    EXPECT_THROW(KeldraStartMode(-1, TRUE), CVxException);
}

TEST(CaptureRules, OnlyTheManualStartModesTakeFramesOnRequest)
{
    // The range runs past the start modes in the table above on both sides, so the neighbours of 4
    // and 7 are shown to be refused as well.
    for (int mode = -1; mode <= 9; ++mode)
    {
        EXPECT_EQ(mode == 4 || mode == 7, KeldraIsManualStartMode(mode) != FALSE) << mode;
    }
}

TEST(CaptureRules, TargetFormatUsabilityOverStreamsAndFormats)
{
    // The columns avi, asf and wav stand for the formats 0, 9 and 2 passed below. A default is no
    // proof of usability: with no stream at all it is still 0, though format 0 is then refused.
    const struct
    {
        BOOL video;
        BOOL audio;
        bool avi;
        bool asf;
        bool wav;
        int defaultFormat;
    } cases[] = {
        {TRUE, TRUE, true, false, false, 0},
        {TRUE, FALSE, true, false, false, 0},
        // Sound alone: AVI cannot hold it, ASF is never the automatic choice, and the audio-only
        // default is not a row of the table.
        {FALSE, TRUE, false, false, false, 2},
        {FALSE, FALSE, false, false, false, 0},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.avi, KeldraIsTargetFormatUsable(0, c.video, c.audio) != FALSE) << c.video << c.audio;
        EXPECT_EQ(c.asf, KeldraIsTargetFormatUsable(9, c.video, c.audio) != FALSE) << c.video << c.audio;
        EXPECT_EQ(c.wav, KeldraIsTargetFormatUsable(2, c.video, c.audio) != FALSE) << c.video << c.audio;
        EXPECT_EQ(c.defaultFormat, KeldraDefaultTargetFormat(c.video, c.audio)) << c.video << c.audio;
    }
}

TEST(CaptureRules, CaptureRateIsRoundedThousandthsOfAFramePerSecond)
{
    // The rate is frames * 1000000 / milliseconds, rounded to nearest: 2 frames in 3 ms give
    // 666666.67, so 666667. A duration of zero gives -1 even with no frames, while no frames over
    // a real duration give 0.
    const struct
    {
        int frames;
        LONGLONG durationMs;
        int rate;
    } cases[] = {{20, 2000, 10000}, {3, 7, 428571}, {1, 3, 333333}, {2, 3, 666667},
                 {0, 1500, 0},      {5, 0, -1},     {0, 0, -1}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.rate, KeldraCaptureRate(c.frames, c.durationMs)) << c.frames << " " << c.durationMs;
    }
}

TEST(CaptureRules, MulDivRoundsHalfAwayFromZeroAndRefusesOverflow)
{
    // 5 / 2 is 2.5 and goes to 3, 9 / 4 is 2.25 and goes to 2, and -2.5 goes to -3 whichever
    // operand carries the sign.
    EXPECT_EQ(3, KeldraMulDiv(5, 1, 2));
    EXPECT_EQ(2, KeldraMulDiv(9, 1, 4));
    EXPECT_EQ(-3, KeldraMulDiv(-5, 1, 2));
    EXPECT_EQ(-3, KeldraMulDiv(5, 1, -2));
    // Twice 0x7FFFFFFF does not fit in an int, so the answer is -1, the same as for the zero
    // divisor below.
    EXPECT_EQ(-1, KeldraMulDiv(0x7FFFFFFF, 2, 1));
    EXPECT_EQ(-1, KeldraMulDiv(1, 1, 0));
}

TEST(CaptureRules, AreaRounding)
{
    // A side goes down to a multiple of 4 but not below 4: 643 becomes 640 and 7 becomes 4, while
    // 0 and 2 are raised to 4.
    const struct
    {
        int side;
        int rounded;
    } cases[] = {{643, 640}, {481, 480}, {640, 640}, {2, 4}, {0, 4}, {4, 4}, {7, 4}, {8, 8}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.rounded, KeldraRoundedSide(c.side)) << c.side;
    }
    EXPECT_TRUE(KeldraIsAreaRounded(640, 480));
    EXPECT_FALSE(KeldraIsAreaRounded(643, 480));
    EXPECT_FALSE(KeldraIsAreaRounded(640, 481));
    // Zero is a multiple of 4, yet it rounds to 4 and so does not count as rounded.
    EXPECT_FALSE(KeldraIsAreaRounded(0, 0));
}
} // namespace
