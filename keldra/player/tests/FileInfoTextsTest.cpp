// The texts of the File Information sheet's values: rates in kilobytes of 1024, kilohertz, the
// channel names, and the long dates in local time.
#include <gtest/gtest.h>

#include <string>

#include "FileInfoTexts.h"

namespace {

struct TextCase
{
    const char* what;
    CString (*format)(long);
    long value;
    const char* text;
};

TEST(FileInfoTextsTest, FiguresReadAsTheSheetShowsThem)
{
    const TextCase cases[] = {
        {"audio rate of 16-bit mono at 44.1 kHz", &FormatAudioDataRate, 88200, "86.1328 Kb/Second"},
        {"audio rate of whole kilobytes", &FormatAudioDataRate, 4096, "4 Kb/Second"},
        {"video rate in bits", &FormatVideoDataRate, 1000000, "122.07 Kb/Second"},
        {"video rate of whole kilobytes", &FormatVideoDataRate, 8192 * 3, "3 Kb/Second"},
        {"sample rate", &FormatSampleRate, 44100, "44.1 Khz"},
        {"sample rate of whole kilohertz", &FormatSampleRate, 8000, "8 Khz"},
        {"one channel", &FormatChannels, 1, "1 (Mono)"},
        {"two channels", &FormatChannels, 2, "2 (Stereo)"},
        {"six channels", &FormatChannels, 6, "6"},
        {"sample size", &FormatBits, 16, "16 Bit"},
        {"frame width", &FormatPixels, 160, "160 Pixels"},
        {"frame count", &FormatFrameCount, 45, "45"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(std::string(c.text), std::string(c.format(c.value))) << c.what;
}

TEST(FileInfoTextsTest, SecondsAndFrameRatesKeepTheirFractions)
{
    EXPECT_EQ(std::string("1.5 Seconds"), std::string(FormatSeconds(1.5)));
    EXPECT_EQ(std::string("29.97 Frames/Second"), std::string(FormatFrameRate(29.97)));
}

TEST(FileInfoTextsTest, DatesAreTheLocalLongForms)
{
    // A local time, so the texts do not depend on the session's time zone.
    const CTime afternoon(2020, 3, 3, 14, 5, 9);
    EXPECT_EQ(std::string("Tuesday, March 03, 2020 14:05:09"), std::string(FormatLongDateTime(afternoon)));
    EXPECT_EQ(std::string("Tuesday, March 03, 2020"), std::string(FormatLongDate(afternoon)));
    const CTime morning(2009, 7, 9, 0, 0, 1);
    EXPECT_EQ(std::string("Thursday, July 09, 2009 00:00:01"), std::string(FormatLongDateTime(morning)));
    // A time before the run-time's epoch has no local form.
    EXPECT_EQ(std::string(), std::string(FormatLongDateTime(CTime(-1))));
    EXPECT_EQ(std::string(), std::string(FormatLongDate(CTime(-1))));
}

} // namespace
