// The capture settings' stored forms read from bytes and text: what each form refuses, the
// values a record reads as when it holds ones the filter does not take, and the INI values the
// import hands to the setters.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "StoredSettings.h"

namespace {

// As the cases below show, the first pair bounds how far a region edge may lie from zero on either
// side: a left of -3840 is kept, 3841 is not. The second pair supplies the right and bottom edges
// when the stored ones are refused, so those read as 1920 and 1080.
const StoredRegionReach kReach = {3840, 1080, 1920, 1080};

// Lays each field out low byte first, whatever the byte order of the machine: 0x00FF00 becomes 00
// FF 00 00.
std::vector<uint8_t> Record(const std::vector<uint32_t>& fields)
{
    std::vector<uint8_t> bytes;
    for (uint32_t field : fields)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(field >> shift));
    return bytes;
}

// Copies the representation with memcpy, since reading a float through a uint32_t pointer would be
// undefined behaviour.
uint32_t Bits(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// The inverse of Bits, for reading back the fractions that ReadSettingText hands out as raw 32-bit
// values.
float Float(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// A record as the filter writes it: region, cursor, rate, seven flags, fill colour, notify
// mask, the three reactions and the window option.
std::vector<uint32_t> WrittenFields()
{
    // Other tests replace fields by index, so the order matters: 0 to 3 are the region, 4 the
    // cursor, 5 the rate, 6 to 12 the flags, 13 the colour, 14 the mask, 15 to 17 the reactions
    // and 18 the window option. The flags alternate, so a reader that is off by one flag gets the
    // wrong answer.
    return {100, 50, 900, 650, 13, Bits(12.5f), 1, 0, 1, 0, 1, 0, 1, 0x00FF00, 7, 2, 3, 1, 1};
}

} // namespace

TEST(StoredSettingsTest, StreamRecordReadsBackWhatItWrote)
{
    const std::vector<uint8_t> record = Record(WrittenFields());
    StreamRecordSettings settings{};
    ASSERT_TRUE(ReadStreamRecordSettings(record.data(), record.size(), kReach, &settings));
    EXPECT_EQ(100, settings.region.left);
    EXPECT_EQ(650, settings.region.bottom);
    EXPECT_EQ(12.5f, settings.frameRate);
    EXPECT_TRUE(settings.enableRegion);
    EXPECT_FALSE(settings.showCursor);
    EXPECT_EQ(0x00FF00u, settings.fillColor);
    uint8_t written[kStreamRecordBytes];
    WriteStreamRecordSettings(settings, written);
    // Comparing the bytes also covers the fields that have no expectation of their own above.
    EXPECT_EQ(0, std::memcmp(written, record.data(), sizeof written));
}

TEST(StoredSettingsTest, ShortFormsAreRefusedAndChangeNothing)
{
    const std::vector<uint8_t> record = Record(WrittenFields());
    StreamRecordSettings settings{};
    // A marker that differs from the 7 in the record, so a refused read that had still copied the
    // field would show.
    settings.notifyCallback = 42;
    EXPECT_FALSE(ReadStreamRecordSettings(record.data(), kStreamRecordBytes - 1, kReach, &settings));
    EXPECT_FALSE(ReadStreamRecordSettings(nullptr, kStreamRecordBytes, kReach, &settings));
    EXPECT_EQ(42, settings.notifyCallback);

    // With the same byte everywhere, each field must read as 0xABABABAB. Checking the last one
    // shows that the read reaches the end of the block.
    const std::vector<uint8_t> block(kSettingsBlockBytes, 0xAB);
    uint32_t values[kSettingsBlockFields] = {};
    EXPECT_FALSE(ReadSettingsBlock(block.data(), kSettingsBlockBytes - 1, values));
    EXPECT_EQ(0u, values[0]);
    ASSERT_TRUE(ReadSettingsBlock(block.data(), block.size(), values));
    EXPECT_EQ(0xABABABABu, values[kSettingsBlockFields - 1]);
}

TEST(StoredSettingsTest, ValuesTheFilterDoesNotTakeReadAsMissing)
{
    // One stored value per case: field is the index into WrittenFields, and read picks the member
    // that field ends up in. The lambdas capture nothing, which is what lets them convert to plain
    // function pointers.
    struct Case
    {
        const char* what;
        size_t field;
        uint32_t stored;
        int32_t (*read)(const StreamRecordSettings&);
        int32_t expected;
    } cases[] = {
        {"left at INT_MIN", 0, 0x80000000u, [](const StreamRecordSettings& s) { return s.region.left; }, 0},
        {"left beyond the virtual screen", 0, 3841, [](const StreamRecordSettings& s) { return s.region.left; }, 0},
        {"left at the virtual screen's reach", 0, static_cast<uint32_t>(-3840),
         [](const StreamRecordSettings& s) { return s.region.left; }, -3840},
        {"top at INT_MAX", 1, 0x7FFFFFFFu, [](const StreamRecordSettings& s) { return s.region.top; }, 0},
        {"right at INT_MIN", 2, 0x80000000u, [](const StreamRecordSettings& s) { return s.region.right; }, 1920},
        {"bottom at INT_MAX", 3, 0x7FFFFFFFu, [](const StreamRecordSettings& s) { return s.region.bottom; }, 1080},
        {"an unknown cursor", 4, 15, [](const StreamRecordSettings& s) { return s.cursorIcon; }, kCursorActual},
        {"a negative cursor", 4, 0xFFFFFFFFu, [](const StreamRecordSettings& s) { return s.cursorIcon; },
         kCursorActual},
        {"the custom cursor", 4, 14, [](const StreamRecordSettings& s) { return s.cursorIcon; }, kCursorCustom},
        {"a reaction to closing past the last", 15, 3, [](const StreamRecordSettings& s) { return s.onSourceClose; },
         kSourceCloseMissing},
        {"a negative reaction to minimizing", 16, 0xFFFFFFFFu,
         [](const StreamRecordSettings& s) { return s.onSourceMinimize; }, kSourceMinimizeMissing},
        {"reconnecting on an area change", 17, 2, [](const StreamRecordSettings& s) { return s.onSourceAreaChange; },
         kSourceAreaChangeMissing},
        {"a window option past the last", 18, 2, [](const StreamRecordSettings& s) { return s.windowCaptureOption; },
         kWindowCaptureOptionMissing},
    };
    for (const Case& c : cases)
    {
        std::vector<uint32_t> fields = WrittenFields();
        // Just one field differs from a good record, so the result can be laid to that value
        // alone. The read must still succeed: a bad value is replaced by its default and does not
        // refuse the record.
        fields[c.field] = c.stored;
        const std::vector<uint8_t> record = Record(fields);
        StreamRecordSettings settings{};
        ASSERT_TRUE(ReadStreamRecordSettings(record.data(), record.size(), kReach, &settings)) << c.what;
        EXPECT_EQ(c.expected, c.read(settings)) << c.what;
    }
}

TEST(StoredSettingsTest, FrameRateAndFlagsReadAsTheFilterKeepsThem)
{
    // The rate is held between 0.1 and 30: 1e30 comes down to 30, negative infinity goes up to
    // 0.1, and 29.5 passes unchanged. NaN needs its own case because every ordered comparison with
    // it is false, so a plain pair of range checks would let it through.
    struct Case
    {
        uint32_t stored;
        float expected;
    } rates[] = {
        {Bits(NAN), 0.1f}, {Bits(-INFINITY), 0.1f}, {Bits(0.0f), 0.1f}, {Bits(1e30f), 30.0f}, {Bits(29.5f), 29.5f}};
    for (const Case& c : rates)
    {
        std::vector<uint32_t> fields = WrittenFields();
        fields[5] = c.stored;
        fields[7] = 0x80000000u; // any value but 0 is on
        const std::vector<uint8_t> record = Record(fields);
        StreamRecordSettings settings{};
        ASSERT_TRUE(ReadStreamRecordSettings(record.data(), record.size(), kReach, &settings));
        EXPECT_EQ(c.expected, settings.frameRate) << c.stored;
        EXPECT_TRUE(settings.showCursor);
    }
}

TEST(StoredSettingsTest, IniValuesReadAsTheImportHandsThemOn)
{
    // Leading white space and a sign are accepted, reading stops at the first character that is
    // not a digit, and text without digits gives 0. Numbers out of range stop at the nearest
    // limit: 2147483648, one past INT32_MAX, reads as INT32_MAX.
    struct Case
    {
        const char* text;
        int32_t whole;
    } cases[] = {
        {"42", 42},
        {"  -17 trailing", -17},
        {"+8", 8},
        {"Error", 0}, // a missing key
        {"-", 0},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-99999999999999999999999", INT32_MIN},
        {"\t\n 12", 12},
    };
    for (const Case& c : cases)
    {
        uint32_t value = 0;
        ASSERT_TRUE(ReadSettingText(c.text, SettingText::Integer, &value)) << c.text;
        // The value travels as unsigned bits, so -17 arrives as 0xFFFFFFEF and needs the cast to
        // compare as a signed number.
        EXPECT_EQ(c.whole, static_cast<int32_t>(value)) << c.text;
    }
    // The 7 is a marker that must survive both refused reads.
    uint32_t value = 7;
    EXPECT_FALSE(ReadSettingText("", SettingText::Integer, &value));
    EXPECT_FALSE(ReadSettingText("", SettingText::Fraction, &value));
    EXPECT_EQ(7u, value);

    ASSERT_TRUE(ReadSettingText("12.500000", SettingText::Fraction, &value));
    EXPECT_EQ(12.5f, Float(value));
    // 1e999 is too large even for a double, while -1e300 fits a double but not a float. Both must
    // end as an infinity of the right sign.
    ASSERT_TRUE(ReadSettingText("1e999", SettingText::Fraction, &value));
    EXPECT_EQ(INFINITY, Float(value));
    ASSERT_TRUE(ReadSettingText("-1e300", SettingText::Fraction, &value));
    EXPECT_EQ(-INFINITY, Float(value));
    ASSERT_TRUE(ReadSettingText("Error", SettingText::Fraction, &value));
    EXPECT_EQ(0.0f, Float(value));
}

TEST(StoredSettingsTest, IniTextsAsTheExportWritesThem)
{
    char text[kSettingTextChars];
    WriteSettingText(static_cast<uint32_t>(INT32_MIN), SettingText::Integer, text);
    EXPECT_STREQ("-2147483648", text);
    WriteSettingText(Bits(0.1f), SettingText::Fraction, text);
    EXPECT_STREQ("0.100000", text);
    // The longest fraction: in the six-decimal form seen above, -FLT_MAX takes a sign, 39 digits,
    // a point and 6 decimals, 47 characters before the terminator. Reading it back exactly shows
    // that the buffer did not cut it short.
    WriteSettingText(Bits(-FLT_MAX), SettingText::Fraction, text);
    uint32_t value = 0;
    ASSERT_TRUE(ReadSettingText(text, SettingText::Fraction, &value));
    EXPECT_EQ(-FLT_MAX, Float(value));
}
