// The version text read from its 24 bytes: the forms the base class writes, and texts it refuses.
#include <gtest/gtest.h>

#include <string>

#include "VersionText.h"

namespace {

// The 12 characters as the stream holds them: UTF-16, little-endian.
bool Read(const std::string& chars, int32_t* value)
{
    uint8_t text[kVersionTextBytes] = {};
    for (size_t i = 0; i < chars.size() && i < kVersionTextBytes / 2; ++i)
        text[2 * i] = static_cast<uint8_t>(chars[i]);
    return ReadVersionText(text, value);
}

} // namespace

TEST(VersionTextTest, ReadsWhatTheBaseClassWritesAndRefusesOtherText)
{
    struct Case
    {
        const char* text;
        bool reads;
        int32_t value;
    } cases[] = {
        {"          1 ", true, 1},         {"00000000000 ", true, 0},  {"-2147483648 ", true, INT32_MIN},
        {" 2147483647 ", true, INT32_MAX}, {"         -7 ", true, -7}, {"           1", false, 0}, // no closing space
        {"            ", false, 0},                                                                // spaces only
        {"          - ", true, 0}, // a sign without digits reads as 0, as it always has
        {"        1x2 ", false, 0},        {"12345678901x", false, 0},
    };
    for (const Case& c : cases)
    {
        int32_t value = 99;
        EXPECT_EQ(c.reads, Read(c.text, &value)) << c.text;
        EXPECT_EQ(c.reads ? c.value : 99, value) << c.text;
    }
}
