// The numbers behind the main window's picture of a recording: status mode, tray state and its
// blinking and the record indicator's icon.
#include <gtest/gtest.h>

#include "KeldraShellResources.h"
#include "KeldraStatusRules.h"

namespace {

// Tables of inputs and expected results pin the functions that turn a recording's state into what
// the main window shows. A capture state gives a status mode, and that mode with the capture mode
// gives a tray state. Capture time decides when a blink is due, which swaps the tray state or the
// record icon. SCOPED_TRACE names the row, so one failure doesn't hide the others.
TEST(StatusRulesTest, OnlyCapturingAndPausedLeaveTheIdleMode)
{
    // Indexed by capture state: 4 gives mode 1, 5 gives mode 2, and 6 falls back to 0.
    const int expected[] = {0, 0, 0, 0, 1, 2, 0};
    for (int state = 0; state <= 6; ++state)
    {
        SCOPED_TRACE(state);
        EXPECT_EQ(expected[state], KeldraStatusModeFor(state));
    }
}

TEST(StatusRulesTest, TrayStateFollowsTheModeAndWhileCapturingTheCaptureMode)
{
    const struct
    {
        int statusMode;
        int captureMode;
        // Matters only while capturing with a capture mode outside 0 to 2, when it comes back
        // unchanged: mode 3 with current 4 stays 4.
        int current;
        int expected;
    } cases[] = {
        {0, 0, 2, 0}, {0, 1, 7, 0},  {1, 0, 0, 1}, {1, 1, 0, 3}, {1, 2, 8, 5},
        {1, 3, 4, 4}, {1, -1, 0, 0}, {2, 0, 1, 8}, {2, 2, 7, 8},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.statusMode << "/" << c.captureMode << "/" << c.current);
        EXPECT_EQ(c.expected, KeldraTrayStateFor(c.statusMode, c.captureMode, c.current));
    }
}

TEST(StatusRulesTest, BlinkSwapsOnlyTheCapturingPairs)
{
    // Pairs 1/2, 3/4 and 5/6 swap, so two blinks restore the state; 0, 7 and 8 map to themselves.
    const int expected[] = {0, 2, 1, 4, 3, 6, 5, 7, 8};
    // A new tray state needs its own entry above, because the loop runs to the count.
    for (int state = 0; state < KeldraTrayStateCount; ++state)
    {
        SCOPED_TRACE(state);
        EXPECT_EQ(expected[state], KeldraBlinkedTrayState(state));
    }
}

TEST(StatusRulesTest, ABlinkIsDueAFullSecondOfCaptureTimeAfterTheLastOne)
{
    const struct
    {
        // Milliseconds, in 64 bits: the last row's 3000000000 exceeds a signed 32-bit value.
        LONGLONG elapsed;
        LONGLONG last;
        BOOL due;
    } cases[] = {
        {999, 0, FALSE},
        {1000, 0, TRUE},
        {1999, 1000, FALSE},
        {2000, 1000, TRUE},
        {5000, 3999, TRUE},
        {4998, 3999, FALSE},
        {3000000000LL, 2999999000LL, TRUE},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.elapsed << " after " << c.last);
        EXPECT_EQ(c.due, KeldraIsBlinkDue(c.elapsed, c.last));
    }
}

TEST(StatusRulesTest, RecordIconIsSteadyUntilTheFirstBlinkThenAlternates)
{
    const struct
    {
        int state;
        int captureMode;
        // Zero means no blink yet, which gives the steady icon whatever is shown: 6107 becomes
        // 6104 in mode 1.
        LONGLONG lastBlink;
        // After a blink, the shown icon picks its partner: 6102 gives 6101, then 6102 again. State
        // 5 ignores it and gives 6107.
        UINT shown;
        UINT expected;
    } cases[] = {
        {4, 0, 0, 0, 6102},       {4, 0, 0, 6101, 6102},    {4, 0, 1000, 6102, 6101}, {4, 0, 2000, 6101, 6102},
        {4, 1, 0, 6107, 6104},    {4, 1, 1000, 6104, 6103}, {4, 1, 2000, 6103, 6104}, {4, 2, 0, 0, 6106},
        {4, 2, 1000, 6106, 6105}, {5, 0, 0, 6102, 6107},    {5, 1, 1000, 6104, 6107}, {5, 9, 0, 0, 6107},
        {4, 3, 0, 6102, 0},       {4, -1, 1000, 6102, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " mode " << c.captureMode << " last " << c.lastBlink
                                        << " shown " << c.shown);
        EXPECT_EQ(c.expected, KeldraRecordIconFor(c.state, c.captureMode, c.lastBlink, c.shown));
    }
}

} // namespace
