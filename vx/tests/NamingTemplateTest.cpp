/*
 * Checks how file names are built from templates: the parser splits a template into text and tags,
 * the processor replaces the enabled tags, and numbering generators format the counters. Fixed
 * clocks stand in for local time so that date and time texts can be compared exactly. Counters
 * live in the processor and move on from one name to the next, so the order of calls on one
 * processor matters, and setting options starts them afresh.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CVxException.h"
#include "CVxNamingTemplateProcessor.h"
#include "CVxTagParser.h"
#include "VxNamingFunctions.h"

namespace {
// 2026-03-05 (Thursday) 09:07:04 local.
bool MorningClock(struct tm& t)
{
    std::memset(&t, 0, sizeof(t));
    // tm_year counts from 1900, tm_mon from 0 and tm_wday from Sunday as 0, so 126, 2 and 4 mean
    // 2026, March and Thursday.
    t.tm_year = 126;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_wday = 4;
    t.tm_hour = 9;
    t.tm_min = 7;
    t.tm_sec = 4;
    return true;
}

// 2026-12-14 (Monday) 00:30:59 local.
bool MidnightClock(struct tm& t)
{
    std::memset(&t, 0, sizeof(t));
    t.tm_year = 126;
    t.tm_mon = 11;
    t.tm_mday = 14;
    t.tm_wday = 1;
    t.tm_hour = 0;
    t.tm_min = 30;
    t.tm_sec = 59;
    return true;
}

// 2026-07-01 (Wednesday) 23:05:00 local.
bool EveningClock(struct tm& t)
{
    std::memset(&t, 0, sizeof(t));
    t.tm_year = 126;
    t.tm_mon = 6;
    t.tm_mday = 1;
    t.tm_wday = 3;
    t.tm_hour = 23;
    t.tm_min = 5;
    return true;
}

// Reports failure without filling the time. The date and time tags then become empty text, leaving
// just the space between them.
bool BrokenClock(struct tm&)
{
    return false;
}

// Uses one processor for all the names, so its counters carry on across the calls and into later
// ones.
std::vector<std::string> Names(CVxNamingTemplateProcessor& processor, const char* text, const char* source, int times)
{
    std::vector<std::string> names;
    for (int i = 0; i < times; ++i)
        names.push_back(std::string(processor.Process(text, source)));
    return names;
}
} // namespace

TEST(NamingTemplateTest, CounterAdvancesOncePerName)
{
    RenamingOptions options;
    options.numStart = 1;
    CVxNamingTemplateProcessor processor;
    processor.SetOptions(options);
    EXPECT_EQ((std::vector<std::string>{"Clip 1", "Clip 2", "Clip 3"}), Names(processor, "Clip <NUM>", "", 3));
    // Both tags show the same value because the counter steps once per finished name, not once per
    // tag. It goes on from 4, as three names came before.
    EXPECT_EQ((std::vector<std::string>{"4-4", "5-5"}), Names(processor, "<num>-<Num>", "", 2));
    // An empty template leaves the counters where they were.
    EXPECT_STREQ("", processor.Process("", "src"));
    EXPECT_STREQ("6", processor.Process("<NUM>", ""));
    // Options reset the counters.
    processor.SetOptions(options);
    EXPECT_STREQ("1", processor.Process("<NUM>", ""));
}

TEST(NamingTemplateTest, LiteralsDisabledTagsAndSource)
{
    struct Case
    {
        const char* text;
        const char* result;
    };
    // A tag runs from a '<' to the next '>', so "<a<NUM>" is one unknown tag and stays as text.
    // Both counters in the last row start at their default of 0.
    const Case cases[] = {
        {"A<B", "A<B"},
        {"<DATE", "<DATE"},
        {"<XYZ>", "<XYZ>"},
        {"<", "<"},
        {"<a<NUM>", "<a<NUM>"},
        {"x<ALPHA>y", "x<ALPHA>y"},
        {"<SRC>_<src>", "Desk Top1_Desk Top1"},
        {">>", ">>"},
        {"<ALPHANUM><NUM>", "00"},
    };
    for (const Case& c : cases)
    {
        CVxNamingTemplateProcessor processor;
        // Clears bit 1, which belongs to <ALPHA>, so that tag is left in the name as it stands.
        processor.SetTagMask(CVxNamingTemplateProcessor::kAllTags & ~0x02);
        EXPECT_STREQ(c.result, processor.Process(c.text, "Desk Top1")) << c.text;
    }
}

TEST(NamingTemplateTest, SourceLetterCase)
{
    // Indexed by letterCase: 0 leaves the source alone, 1 makes it upper case, 2 lower case, and 3
    // swaps the case of each letter.
    const char* const expected[] = {"Desk Top1", "DESK TOP1", "desk top1", "dESK tOP1"};
    for (int letterCase = 0; letterCase < 4; ++letterCase)
    {
        RenamingOptions options;
        options.letterCase = letterCase;
        CVxNamingTemplateProcessor processor;
        processor.SetOptions(options);
        EXPECT_STREQ(expected[letterCase], processor.Process("<SRC>", "Desk Top1"));
    }
    RenamingOptions bad;
    bad.letterCase = 4;
    CVxNamingTemplateProcessor processor;
    // SetOptions accepts the bad value; the exception comes only when Process expands <SRC>. An
    // empty template expands nothing and still gives an empty name.
    processor.SetOptions(bad);
    EXPECT_THROW(processor.Process("<SRC>", "x"), CVxException);
    EXPECT_STREQ("", processor.Process("", "x"));
}

TEST(NamingTemplateTest, CounterKindsMasksAndCase)
{
    struct Case
    {
        int kind;
        int value;
        int firstLetter, lastLetter, firstDigit, lastDigit;
        bool upper;
        // A mask fixes the length: its own characters fill the left side, and a longer number
        // keeps its leading characters. With "0000", 42 gives "0042", 12345 gives "1234" and -42
        // gives "0-42", the sign counting as a character.
        const char* mask;
        const char* text;
    };
    // Kind 0 is decimal, kind 1 counts in letters and kind 2 in digits followed by letters. The
    // first letter stands for zero, so after "z" (25) comes "ba" (26 = 1 * 26 + 0), not "aa". In
    // kind 2 with a to f the base is 16, and 11 is "B".
    const Case cases[] = {
        {0, 42, 'a', 'z', '0', '9', false, "", "42"},
        {0, 42, 'a', 'z', '0', '9', false, "0000", "0042"},
        {0, 12345, 'a', 'z', '0', '9', false, "0000", "1234"},
        {0, -42, 'a', 'z', '0', '9', false, "", "-42"},
        {0, -42, 'a', 'z', '0', '9', false, "0000", "0-42"},
        {1, 0, 'a', 'z', '0', '9', false, "", "a"},
        {1, 25, 'a', 'z', '0', '9', false, "", "z"},
        {1, 26, 'a', 'z', '0', '9', false, "", "ba"},
        {1, 27, 'a', 'z', '0', '9', true, "", "BB"},
        {1, 27, 'z', 'a', '0', '9', false, "", "bb"},    // the range runs from the smaller letter
        {1, 5, 'x', 'x', '0', '9', false, "", "xxxxxx"}, // one letter: value + 1 of it
        {1, 3, 'a', 'c', '0', '9', false, "XXXX", "XXba"},
        {1, -1, 'a', 'z', '0', '9', false, "", "-b"},
        {2, 35, 'a', 'z', '0', '9', false, "", "z"},
        {2, 36, 'a', 'z', '0', '9', false, "", "10"},
        {2, 36, 'a', 'z', '0', '9', false, "000", "010"},
        {2, 36, 'a', 'z', '0', '9', true, "", "10"},
        {2, 11, 'a', 'f', '0', '9', true, "", "B"},
        {2, 2, 'a', 'a', '0', '0', false, "", "a0"}, // symbols "0a": base 2
        {2, -36, 'a', 'z', '0', '9', false, "", "-10"},
    };
    for (const Case& c : cases)
    {
        CVxNumberingGenerator counter(c.kind);
        counter.SetValue(c.value);
        counter.SetLetters(c.firstLetter, c.lastLetter);
        counter.SetDigits(c.firstDigit, c.lastDigit);
        counter.SetUpperCase(c.upper);
        counter.SetMask(c.mask);
        EXPECT_STREQ(c.text, counter.Format()) << "kind " << c.kind << " value " << c.value;
    }
}

TEST(NamingTemplateTest, CounterEdgesAreDefined)
{
    CVxNumberingGenerator single(CVxNumberingGenerator::kindLetters);
    single.SetLetters('q', 'q');
    single.SetValue(0x7FFFFFFF);
    // One letter means value + 1 repeats, which would overflow an int here; the length stops at
    // kMaxRepeat instead.
    EXPECT_EQ(CVxNumberingGenerator::kMaxRepeat, single.Format().GetLength());
    single.SetValue(-0x7FFFFFFF - 1);
    EXPECT_EQ(CVxNumberingGenerator::kMaxRepeat + 1, single.Format().GetLength()); // sign and the cap

    CVxNumberingGenerator letters(CVxNumberingGenerator::kindLetters);
    // The lowest int has no positive counterpart in an int, so its digits must be worked out in a
    // wider or unsigned type.
    letters.SetValue(-0x7FFFFFFF - 1);
    EXPECT_STREQ("-gytisyy", letters.Format()); // 2147483648 in base 26

    CVxNumberingGenerator num(CVxNumberingGenerator::kindDecimal);
    num.SetValue(0x7FFFFFFF);
    num.Step();
    // Stepping past either end wraps round. Signed overflow is undefined in C++, so plain int
    // addition could not promise this.
    EXPECT_EQ(-0x7FFFFFFF - 1, num.GetValue());
    num.SetStep(-1);
    num.Step();
    EXPECT_EQ(0x7FFFFFFF, num.GetValue());
}

TEST(NamingTemplateTest, OptionsReachEveryCounter)
{
    RenamingOptions options;
    options.numUseMask = 1;
    options.numMask = "000";
    // From 7 in steps of 5 the numbers are 7 and 12, padded to "007" and "012". The letters go
    // from 25 ("Z") to 27 ("BB", 1 * 26 + 1).
    options.numStep = 5;
    options.numStart = 7;
    options.alphaUseMask = 0;
    options.alphaMask = "ZZZZ"; // not used: the flag is off
    options.alphaStep = 2;
    options.alphaStart = 25;
    options.alphaUpperCase = 1;
    options.alphaNumUseMask = 1;
    options.alphaNumMask = "##";
    options.alphaNumStart = 35;
    options.alphaNumFirstLetter = 'a';
    options.alphaNumLastLetter = 'b';
    options.alphaNumFirstDigit = '0';
    options.alphaNumLastDigit = '1';
    CVxNamingTemplateProcessor processor;
    processor.SetOptions(options);
    // <ALPHANUM> symbols "01ab" (base 4): 35 is "a0b" and 36 "a10", cut to the mask's two characters.
    EXPECT_EQ((std::vector<std::string>{"007 Z a0", "012 BB a1"}), Names(processor, "<NUM> <ALPHA> <ALPHANUM>", "", 2));
}

TEST(NamingTemplateTest, BadFormatsThrowKeepingWhatWasCopied)
{
    CVxNamingTemplateProcessor processor;
    processor.SetClock(&MorningClock);
    RenamingOptions options;
    options.dateFormat = 1;
    options.timeFormat = 7;
    EXPECT_THROW(processor.SetOptions(options), CVxException);
    // The valid date format was stored before the time format was refused, so the date is now
    // short while the time keeps its earlier format 0. A caller that catches the exception has a
    // partly changed processor.
    EXPECT_STREQ("Thu, Mar 05, 26 9-07-04", processor.Process("<DATE> <TIME>", ""));
    options.dateFormat = 2;
    options.timeFormat = 0;
    EXPECT_THROW(processor.SetOptions(options), CVxException);
    EXPECT_THROW(IsTagEnabled(63, 6), CVxException);
    EXPECT_THROW(IsTagEnabled(63, -1), CVxException);
    // 0x120 has bit 5 (0x20) set, while 0x100 has bit 0 clear. Bits above the six tags do no harm;
    // an index outside 0 to 5 throws.
    EXPECT_NE(0, IsTagEnabled(0x120, 5));
    EXPECT_EQ(0, IsTagEnabled(0x100, 0));
}

TEST(NamingTemplateTest, DateAndTimeAgainstAFixedClock)
{
    struct Case
    {
        VxLocalClock clock;
        int dateFormat;
        int timeFormat;
        const char* text;
    };
    // Time formats 0 and 1 use the 24-hour clock, 2 and 3 the 12-hour clock with AM or PM; 1 and 3
    // drop the seconds. Hour 0 becomes 12 AM and 23 becomes 11 PM. Hours have no leading zero,
    // minutes and seconds do.
    const Case cases[] = {
        {&MorningClock, 0, 0, "Thursday, March 05, 2026 9-07-04"},
        {&MorningClock, 1, 1, "Thu, Mar 05, 26 9-07"},
        {&MorningClock, 0, 2, "Thursday, March 05, 2026 9-07-04 AM"},
        {&MorningClock, 0, 3, "Thursday, March 05, 2026 9-07 AM"},
        {&MidnightClock, 0, 0, "Monday, December 14, 2026 0-30-59"},
        {&MidnightClock, 1, 2, "Mon, Dec 14, 26 12-30-59 AM"},
        {&EveningClock, 0, 3, "Wednesday, July 01, 2026 11-05 PM"},
        {&EveningClock, 1, 1, "Wed, Jul 01, 26 23-05"},
        {&BrokenClock, 0, 0, " "},
    };
    for (const Case& c : cases)
    {
        RenamingOptions options;
        options.dateFormat = c.dateFormat;
        options.timeFormat = c.timeFormat;
        CVxNamingTemplateProcessor processor;
        processor.SetOptions(options);
        processor.SetClock(c.clock);
        EXPECT_STREQ(c.text, processor.Process("<date> <TIME>", "")) << c.text;
    }
}

TEST(NamingTemplateTest, ParserTokens)
{
    CVxTagParser parser;
    parser.AddTag("<NUM>", 0);
    parser.AddTag("<num>", 9); // the same key in other letters: replaced
    EXPECT_EQ(9, parser.Lookup("<Num>"));
    EXPECT_EQ(-1, parser.Lookup("<NUMX>"));
    // The unclosed "<d" comes back as a text token of its own, apart from the "c" before it, so
    // adjacent text tokens are possible.
    parser.SetTemplate("ab<num>c<d");
    CString token;
    int id = 0;
    EXPECT_EQ(CVxTagParser::tokenText, parser.Next(token, id));
    EXPECT_STREQ("ab", token);
    EXPECT_EQ(-1, id);
    EXPECT_EQ(CVxTagParser::tokenTag, parser.Next(token, id));
    EXPECT_STREQ("<num>", token);
    EXPECT_EQ(9, id);
    EXPECT_EQ(CVxTagParser::tokenText, parser.Next(token, id));
    EXPECT_STREQ("c", token);
    EXPECT_EQ(CVxTagParser::tokenText, parser.Next(token, id));
    EXPECT_STREQ("<d", token);
    EXPECT_EQ(CVxTagParser::tokenEnd, parser.Next(token, id));
    // Asking again after the end keeps giving tokenEnd.
    EXPECT_EQ(CVxTagParser::tokenEnd, parser.Next(token, id));

    CString text("Desk Top1 <x>");
    EXPECT_TRUE(ToggleCase(text));
    EXPECT_STREQ("dESK tOP1 <X>", text);
}
