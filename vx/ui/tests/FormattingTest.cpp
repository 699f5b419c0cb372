// Display texts of the formatting functions, at their boundaries.
#include <gtest/gtest.h>

#include "VxFormatting.h"

namespace {

TEST(Formatting, Durations)
{
    const struct
    {
        // Tenths are cut, not rounded, so 1999 gives 1.9 and still the singular. Fields are not
        // padded: 3725400 is 1 hour, 2 minutes and 5.4 seconds, written 1:2:5.4.
        int ms;
        const char* text;
    } cases[] = {{0, "0.0 second"},         {1999, "1.9 second"},     {2000, "2.0 seconds"},
                 {60000, "1:0.0 minutes"},  {65300, "1:5.3 minutes"}, {3600000, "1:0:0.0 hours"},
                 {3725400, "1:2:5.4 hours"}};
    for (const auto& c : cases)
        EXPECT_STREQ(c.text, FormatDuration(c.ms)) << c.ms;
}

TEST(Formatting, NumbersSizesAndRates)
{
    // The rate is in thousandths of a frame: 29970 is 29.97, cut to 29.9.
    EXPECT_STREQ("29.9 fps", FormatFrameRate(29970));
    EXPECT_STREQ("0", FormatThousands(0));
    EXPECT_STREQ("999", FormatThousands(999));
    EXPECT_STREQ("1,000", FormatThousands(1000));
    // Groups after the first keep their leading zeros.
    EXPECT_STREQ("1,000,005", FormatThousands(1000005));
    EXPECT_STREQ("1,234,567", FormatThousands(1234567));
    EXPECT_STREQ("1,023 Bytes", FormatByteSize(1023));
    EXPECT_STREQ("1.50 KB (1,536) Bytes", FormatByteSize(1536));
    EXPECT_STREQ("1.00 MB (1,048,576) Bytes", FormatByteSize(1048576));
    // The argument is in bits: 8000 / 8 = 1,000 bytes and 8000 / 1024 = 7.81 KBits. Below 1024 the
    // bits stay whole, and 7 bits make 0 bytes.
    EXPECT_STREQ("1,000 Bytes/second (7.81 KBits/second)", FormatBitRate(8000));
    EXPECT_STREQ("100 Bytes/second (800 Bits/second)", FormatBitRate(800));
    EXPECT_STREQ("0 Bytes/second (7 Bits/second)", FormatBitRate(7));
}

TEST(Formatting, FileFilters)
{
    CString filter;
    // The joined patterns appear twice, in the parentheses shown to the user and after the bar as
    // the filter itself.
    AppendFileFilter(filter, "Video", FormatWildcard("avi") + FormatExtraWildcard("asf"));
    EndFileFilter(filter);
    EXPECT_STREQ("Video  (*.avi;*.asf)|*.avi;*.asf||", filter);
}

} // namespace
