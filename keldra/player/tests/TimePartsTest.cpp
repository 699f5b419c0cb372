// A media time in seconds split for the status bar, each part truncated toward zero.
#include <gtest/gtest.h>

#include "CMMTimeParts.h"

TEST(TimePartsTest, SplitsSecondsIntoHoursMinutesSecondsAndMilliseconds)
{
    const struct
    {
        double seconds;
        int hours, minutes, secs, milliseconds;
    } cases[] = {
        {3725.5, 1, 2, 5, 500}, {59.9996, 0, 0, 59, 999}, {0.0, 0, 0, 0, 0},
        {65.25, 0, 1, 5, 250},  {600.0, 0, 10, 0, 0},     {36000.001, 10, 0, 0, 1},
    };
    for (const auto& c : cases)
    {
        CMMTimeParts parts;
        parts.SetSeconds(c.seconds);
        EXPECT_EQ(c.hours, parts.m_hours) << c.seconds;
        EXPECT_EQ(c.minutes, parts.m_minutes) << c.seconds;
        EXPECT_EQ(c.secs, parts.m_seconds) << c.seconds;
        EXPECT_EQ(c.milliseconds, parts.m_milliseconds) << c.seconds;
    }
}
