#include <gtest/gtest.h>

#include "CKeldraTargetFormats.h"

namespace {
RefPtr<CKeldraTargetFormats> Table()
{
    RefPtr<CKeldraTargetFormats> table;
    CKeldraTargetFormats::GetInstance(table);
    return table;
}

TEST(TargetFormats, EnumeratesAviThenAsf)
{
    RefPtr<CKeldraTargetFormats> table = Table();
    std::vector<int> numbers;
    std::vector<std::string> names;
    POSITION pos = table->GetStartPosition();
    while (pos != nullptr)
    {
        CKeldraTargetFormat format;
        int number = -1;
        table->GetNextFormat(pos, format, number);
        numbers.push_back(number);
        names.push_back(static_cast<const char*>(format.GetName()));
    }
    EXPECT_EQ((std::vector<int>{0, 9}), numbers);
    EXPECT_EQ((std::vector<std::string>{"AVI", "ASF (Custom Codecs - Kova Mux)"}), names);
}

TEST(TargetFormats, FindByExtensionIgnoresCase)
{
    const struct
    {
        const char* extension;
        int number;
    } cases[] = {{"AVI", 0}, {"avi", 0}, {"asf", 9}, {"AsF", 9}, {"wmv", -1}, {"", -1}, {".avi", -1}};
    RefPtr<CKeldraTargetFormats> table = Table();
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.number, table->FindByExtension(c.extension)) << c.extension;
    }
}

TEST(TargetFormats, ExtensionForEachMixOfStreams)
{
    const struct
    {
        int number;
        BOOL video;
        BOOL audio;
        const char* extension;
    } cases[] = {{0, TRUE, TRUE, "avi"}, {0, TRUE, FALSE, "avi"}, {0, FALSE, TRUE, ""},    {0, FALSE, FALSE, "*"},
                 {9, TRUE, TRUE, "asf"}, {9, TRUE, FALSE, "asf"}, {9, FALSE, TRUE, "asf"}, {9, FALSE, FALSE, "*"}};
    RefPtr<CKeldraTargetFormats> table = Table();
    for (const auto& c : cases)
    {
        CKeldraTargetFormat format;
        ASSERT_TRUE(table->Lookup(format, c.number));
        EXPECT_STREQ(c.extension, format.GetExtension(c.video, c.audio)) << c.number << c.video << c.audio;
    }
}

TEST(TargetFormats, RowsCarryTheirFlags)
{
    RefPtr<CKeldraTargetFormats> table = Table();
    CKeldraTargetFormat avi;
    CKeldraTargetFormat asf;
    ASSERT_TRUE(table->Lookup(avi, 0));
    ASSERT_TRUE(table->Lookup(asf, 9));
    EXPECT_FALSE(avi.AllowsAudioOnly());
    EXPECT_TRUE(avi.AllowsVideoOnly() && avi.AllowsVideoAndAudio() && avi.HasSelectableCompressors());
    EXPECT_FALSE(avi.IsExplicitOnly());
    EXPECT_EQ(1, avi.HasFormatProperties());
    EXPECT_TRUE(asf.AllowsAudioOnly() && asf.IsExplicitOnly());
    EXPECT_EQ(0, asf.HasFormatProperties());
}

TEST(TargetFormats, LookupOfAMissingNumberLeavesTheRow)
{
    RefPtr<CKeldraTargetFormats> table = Table();
    CKeldraTargetFormat row("kept", "v", "a", "c", 1, 0x02);
    EXPECT_FALSE(table->Lookup(row, 2));
    EXPECT_STREQ("kept", row.GetName());
    EXPECT_STREQ("c", row.GetExtension(TRUE, TRUE));
}

TEST(TargetFormats, OneTableOutlivesItsUsers)
{
    CKeldraTargetFormats* first = nullptr;
    {
        RefPtr<CKeldraTargetFormats> table = Table();
        first = table.Get();
    }
    RefPtr<CKeldraTargetFormats> again = Table();
    EXPECT_EQ(first, again.Get());
    EXPECT_EQ(0, again->FindByExtension("avi"));
}
} // namespace
