// The clock of a join on plain numbers: recordings follow one another without going back across
// the 2^32 boundary of the toolkit's low halves, the offset is where the last written sample
// stopped whichever stream it was, and progress is read from a sample's own time.
#include <gtest/gtest.h>

#include "JoinTimeline.h"

namespace {

const LONGLONG kSecond = 10000000;

TEST(JoinTimeline, HalvesRoundTripAcrossTheLowBoundary)
{
    const LONGLONG times[] = {0, 0xFFFFFFFFLL, 0x100000000LL, 300 * kSecond, 600 * kSecond, 0x7FFFFFFFFFFFLL};
    for (LONGLONG time : times)
    {
        long low = 0;
        long high = 0;
        JoinTimeline::ToHalves(time, low, high);
        EXPECT_EQ(JoinTimeline::FromHalves(low, high), time) << time;
    }
}

TEST(JoinTimeline, TwoLongRecordingsRunOnAcrossTheBoundary)
{
    // Two 300 s recordings of 1 s samples: the second starts where the first stopped and its
    // times pass 2^32 (about 429.5 s) without going back.
    JoinTimeline timeline;
    LONGLONG previousStop = 0;
    for (int recording = 0; recording < 2; ++recording)
    {
        timeline.Advance();
        EXPECT_EQ(timeline.Offset(), recording * 300 * kSecond);
        for (int second = 0; second < 300; ++second)
        {
            LONGLONG start = 0;
            LONGLONG stop = 0;
            timeline.Retime(second * kSecond, (second + 1) * kSecond, start, stop);
            long low = 0;
            long high = 0;
            JoinTimeline::ToHalves(stop, low, high);
            ASSERT_EQ(start, previousStop);
            ASSERT_GT(JoinTimeline::FromHalves(low, high), previousStop);
            previousStop = stop;
        }
    }
    EXPECT_EQ(previousStop, 600 * kSecond);
    EXPECT_GT(previousStop, 0xFFFFFFFFLL);
}

TEST(JoinTimeline, OffsetIsTheLastWrittenStopOfWhicheverStream)
{
    JoinTimeline timeline;
    timeline.Advance();
    LONGLONG start = 0;
    LONGLONG stop = 0;
    // The sound runs to 5 s, the video's last frame, written after it, stops at 4.9 s.
    timeline.Retime(0, 5 * kSecond, start, stop);
    timeline.Retime(48 * kSecond / 10, 49 * kSecond / 10, start, stop);
    timeline.Advance();
    EXPECT_EQ(timeline.Offset(), 49 * kSecond / 10);
    timeline.Reset();
    EXPECT_EQ(timeline.Offset(), 0);
    EXPECT_EQ(timeline.LastEnd(), 0);
}

TEST(JoinTimeline, SecondsAreTruncated)
{
    EXPECT_EQ(JoinTimeline::Seconds(0), 0);
    EXPECT_EQ(JoinTimeline::Seconds(kSecond - 1), 0);
    EXPECT_EQ(JoinTimeline::Seconds(kSecond), 1);
    EXPECT_EQ(JoinTimeline::Seconds(450 * kSecond + 9999999), 450);
}

} // namespace
