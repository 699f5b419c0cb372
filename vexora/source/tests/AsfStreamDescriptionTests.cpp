// An ASF stream described as the AVI layer describes one: video timed by its mean frame
// interval, and a video stream whose times run backwards not described as one at all (its
// interval would wrap to a frame time of 0xFFFFFFFF).
#include <gtest/gtest.h>

#include <string>

#include "AsfStreamDescription.h"
#include "AviStreamChecks.h"

namespace {

AsfStream VideoAt(std::initializer_list<uint64_t> times)
{
    AsfStream stream;
    stream.number = 1;
    stream.kind = AsfStreamKind::Video;
    stream.format.assign(40, 0);
    stream.format[0] = 40;
    stream.format[4] = 64;
    stream.format[8] = 48;
    stream.format[14] = 24;
    stream.format[16] = 'K';
    stream.format[17] = 'S';
    stream.format[18] = 'C';
    stream.format[19] = 'R';
    for (uint64_t time : times)
    {
        AsfSample sample;
        sample.time = time;
        sample.size = 10;
        sample.key = true;
        sample.fragments.push_back({100, 10});
        stream.samples.push_back(sample);
    }
    return stream;
}

struct TimesCase
{
    const char* name;
    AsfStream stream;
    bool described;
    uint32_t scale;
};

const TimesCase kTimes[] = {
    {"FifteenFramesASecond", VideoAt({0, 666666, 1333332}), true, 666666},
    {"OneFrame", VideoAt({5000000}), true, 333333},
    {"SameTimes", VideoAt({400, 400, 400}), true, 333333},
    {"OutOfOrderInside", VideoAt({0, 2000000, 1000000, 3000000}), true, 1000000},
    {"Backwards", VideoAt({2000000, 1000000}), false, 0},
    {"LastBeforeFirst", VideoAt({3000000, 4000000, 0}), false, 0},
};

class AsfStreamDescriptionTest : public testing::TestWithParam<TimesCase>
{
};

TEST_P(AsfStreamDescriptionTest, TimesVideoByItsMeanIntervalOrRefusesBackwardsTimes)
{
    const TimesCase& c = GetParam();
    const AviStream described = DescribeAsfStream(c.stream);
    EXPECT_EQ(described.chunks.size(), c.stream.samples.size());
    EXPECT_EQ(IsOfferableStream(described), c.described);
    if (c.described)
    {
        EXPECT_EQ(described.scale, c.scale);
        EXPECT_EQ(described.rate, 10000000u);
    }
}

INSTANTIATE_TEST_SUITE_P(Times, AsfStreamDescriptionTest, testing::ValuesIn(kTimes),
                         [](const testing::TestParamInfo<TimesCase>& info) { return std::string(info.param.name); });

} // namespace
