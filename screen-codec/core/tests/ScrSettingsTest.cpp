// Settings in the machine-wide store (the registry on Windows) and the
// debugger trace line.
#include "ScrCodec.h"
#include "ScrPlatform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
const std::string kTestRoot = "SOFTWARE\\Kova Technologies, Inc.\\DShow\\Codecs\\ScrCoreTest\\";

struct StoredCase
{
    // Names the trace scope and also ends the registry key, so it must be unique or one case could
    // read another's values.
    const char* name;
    std::vector<ScrRegDword> stored; // empty: the key does not exist
    int32_t spacing;
    uint8_t quality;
};

TEST(ScrCodecRegistry, RetrieveClampsWhatIsStored)
{
    // The rows spell out the rules: a missing spacing reads as 0 and a missing quality as 2,
    // spacing is held to 0..150 and quality to 1..9. 0xFFFFFFFF is -1 as a signed spacing and
    // becomes 0, while 0x305 is cut to its low byte, 5, before the range applies.
    const StoredCase cases[] = {
        {"NoKey", {}, 0, 2},
        {"Plain", {{"KeyFrameSpacing", 25}, {"QFactor", 7}}, 25, 7},
        {"QFactorMissing", {{"KeyFrameSpacing", 4}}, 4, 2},
        {"SpacingMissing", {{"QFactor", 3}}, 0, 3},
        {"SpacingTooLarge", {{"KeyFrameSpacing", 200}, {"QFactor", 2}}, 150, 2},
        {"SpacingNegative", {{"KeyFrameSpacing", 0xFFFFFFFFu}, {"QFactor", 2}}, 0, 2},
        {"QFactorZero", {{"KeyFrameSpacing", 1}, {"QFactor", 0}}, 1, 1},
        {"QFactorTwelve", {{"KeyFrameSpacing", 1}, {"QFactor", 12}}, 1, 9},
        {"QFactorLowByte", {{"KeyFrameSpacing", 1}, {"QFactor", 0x305}}, 1, 5},
    };
    for (const StoredCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string key = kTestRoot + "Retrieve" + c.name;
        if (!c.stored.empty())
            ScrRegWriteDwords(key.c_str(), c.stored.data(), c.stored.size());
        CScrCodec codec;
        // No case expects 77 or 8, so a setting that RetrieveRegSettings leaves untouched fails
        // the checks below.
        codec.ScrSetKeyFrameSpacing(77);
        codec.ScrSetEncodingQuality(8);
        // A result of 1 is expected even for NoKey, where nothing was written.
        EXPECT_EQ(codec.RetrieveRegSettings(key.c_str()), 1);
        int32_t spacing = -1;
        uint8_t quality = 0;
        codec.ScrGetKeyFrameSpacing(&spacing);
        codec.ScrGetEncodingQuality(&quality);
        EXPECT_EQ(spacing, c.spacing);
        EXPECT_EQ(quality, c.quality);
    }
}

TEST(ScrCodecRegistry, WriteStoresBothValuesAsDwords)
{
    const std::string key = kTestRoot + "Write";
    CScrCodec codec;
    codec.ScrSetKeyFrameSpacing(42);
    codec.ScrSetEncodingQuality(6);
    EXPECT_EQ(codec.WriteRegSettings(key.c_str()), 1);
    uint32_t spacing = 0, quality = 0;
    // Reads the store directly, so the value names are checked without relying on
    // RetrieveRegSettings.
    ASSERT_TRUE(ScrRegReadDword(key.c_str(), "KeyFrameSpacing", &spacing));
    ASSERT_TRUE(ScrRegReadDword(key.c_str(), "QFactor", &quality));
    EXPECT_EQ(spacing, 42u);
    EXPECT_EQ(quality, 6u);
    // This second codec is never given 42, so it has to get it from the key.
    CScrCodec reloaded;
    reloaded.RetrieveRegSettings(key.c_str());
    int32_t reloadedSpacing = 0;
    reloaded.ScrGetKeyFrameSpacing(&reloadedSpacing);
    EXPECT_EQ(reloadedSpacing, 42);
    EXPECT_EQ(codec.WriteRegSettings(""), 1);
}

TEST(ScrTrace, LineShowsTheLow32BitsOfTheInstance)
{
    char line[128];
    const auto instance = reinterpret_cast<const void*>(static_cast<uintptr_t>(0x89ABCDEFu));
    ScrFormatTrace(line, sizeof(line), instance, "ScrEncode");
    EXPECT_STREQ(line, "Instance = 0x89abcdef, Function = ScrEncode\n");
    if (sizeof(void*) == 8)
    {
        // The upper bits 0x7F00 are dropped, leaving 0x12345678; a 32-bit pointer could not hold
        // this value, hence the size check.
        const auto wide = reinterpret_cast<const void*>(static_cast<uintptr_t>(0x7F0012345678ull));
        ScrFormatTrace(line, sizeof(line), wide, "constructor");
        EXPECT_STREQ(line, "Instance = 0x12345678, Function = constructor\n");
    }
}
} // namespace
