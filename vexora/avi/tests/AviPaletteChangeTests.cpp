// Palette changes as the AVI source applies them: each field of a change is read against its
// chunk and the colour table it changes, a valid one writes its colours (red, green, blue in the
// file; blue, green, red in the table) and a damaged one leaves the table as it was; the table in
// effect at a frame is the format's changed by the valid changes placed at or before that frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AviPaletteChange.h"
#include "AviStreamData.h"
#include "CAviMemorySource.h"
#include "CChunkBuilder.h"

namespace {

// A table of `entries` entries, entry i holding i in each colour.
std::vector<uint8_t> GreyTable(size_t entries)
{
    std::vector<uint8_t> table;
    for (size_t i = 0; i < entries; ++i)
    {
        const uint8_t level = static_cast<uint8_t>(i);
        table.insert(table.end(), {level, level, level, 0});
    }
    return table;
}

// A change of `count` entries (the byte as stored) from `first`, each new entry red 0xE0, green
// 0xC0 and blue the entry's own number; `entries` of them stored.
std::vector<uint8_t> Change(uint8_t first, uint8_t count, size_t entries)
{
    CChunkBuilder change;
    change.U8(first);
    change.U8(count);
    change.U16(0);
    for (size_t i = 0; i < entries; ++i)
    {
        change.U8(0xE0);
        change.U8(0xC0);
        change.U8(static_cast<uint8_t>(first + i));
        change.U8(0x04);
    }
    return change.Data();
}

struct ChangeCase
{
    const char* name;
    size_t tableEntries;
    std::vector<uint8_t> data;
    bool applied;
    size_t first;
    size_t count;
};

const ChangeCase kChanges[] = {
    {"FourEntries", 256, Change(1, 4, 4), true, 1, 4},
    {"EveryEntry", 256, Change(0, 0, 256), true, 0, 256},
    {"LastEntries", 256, Change(252, 4, 4), true, 252, 4},
    {"WholeTableOfFour", 4, Change(0, 4, 4), true, 0, 4},
    // Bytes past the entries the change names are no part of it.
    {"MoreBytesThanEntries", 256, Change(1, 2, 4), true, 1, 2},
    {"NoBytes", 256, {}, false, 0, 0},
    {"FixedBytesCut", 256, {1, 4, 0}, false, 0, 0},
    {"FewerEntriesThanItNames", 256, Change(1, 4, 3), false, 0, 0},
    {"EveryEntryNamedFourStored", 256, Change(0, 0, 4), false, 0, 0},
    {"PastTheTablesEnd", 256, Change(254, 4, 4), false, 0, 0},
    {"EveryEntryOfATableOfFour", 4, Change(0, 0, 256), false, 0, 0},
    {"PastATableOfFour", 4, Change(2, 3, 3), false, 0, 0},
};

class AviPaletteChangeTest : public testing::TestWithParam<ChangeCase>
{
};

TEST_P(AviPaletteChangeTest, WritesAWholeChangeAndLeavesTheTableForADamagedOne)
{
    const ChangeCase& c = GetParam();
    std::vector<uint8_t> table = GreyTable(c.tableEntries);
    std::vector<uint8_t> expected = table;
    for (size_t i = c.first; i < c.first + c.count; ++i)
    {
        expected[4 * i] = static_cast<uint8_t>(i);
        expected[4 * i + 1] = 0xC0;
        expected[4 * i + 2] = 0xE0;
        expected[4 * i + 3] = 0;
    }
    EXPECT_EQ(ApplyPaletteChange(c.data.data(), c.data.size(), table), c.applied);
    EXPECT_EQ(table, expected);
}

INSTANTIATE_TEST_SUITE_P(Changes, AviPaletteChangeTest, testing::ValuesIn(kChanges),
                         [](const testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// An 8-bit stream of a four-entry table whose file holds three changes: entry 1 before frame 0,
// a damaged one before frame 2 (four entries named, three stored) and entry 2 before frame 2.
struct ChangedStream
{
    std::vector<uint8_t> file;
    AviStream stream;
};

ChangedStream StreamWithChanges()
{
    ChangedStream changed;
    CChunkBuilder format;
    format.U32(40);
    format.U32(4);
    format.U32(3);
    format.U16(1);
    format.U16(8);
    format.Zeros(16);
    format.U32(4);
    format.U32(0);
    const std::vector<uint8_t> table = GreyTable(4);
    format.Bytes(table.data(), table.size());
    changed.stream.type = kAviVideoStream;
    changed.stream.format = format.Data();
    changed.stream.chunks.assign(4, AviChunk{0, 12, true});
    const std::vector<uint8_t> changes[] = {Change(1, 1, 1), Change(0, 4, 3), Change(2, 1, 1)};
    const uint64_t frames[] = {0, 2, 2};
    for (size_t i = 0; i < 3; ++i)
    {
        changed.stream.paletteChanges.push_back(
            {changed.file.size(), static_cast<uint32_t>(changes[i].size()), frames[i]});
        changed.file.insert(changed.file.end(), changes[i].begin(), changes[i].end());
    }
    return changed;
}

TEST(AviPaletteChangeTest, TheTableAtAFrameHasTheValidChangesBeforeIt)
{
    const ChangedStream changed = StreamWithChanges();
    CAviMemorySource file(changed.file.data(), changed.file.size());
    std::vector<uint8_t> table = FormatColourTable(changed.stream);
    ASSERT_EQ(table, GreyTable(4));
    std::vector<uint8_t> expected = table;
    const uint8_t entry1[] = {1, 0xC0, 0xE0, 0};
    const uint8_t entry2[] = {2, 0xC0, 0xE0, 0};
    std::copy(entry1, entry1 + 4, expected.begin() + 4);

    size_t next = 0;
    ApplyPaletteChangesBefore(file, changed.stream, 0, next, table);
    EXPECT_EQ(next, 1u);
    EXPECT_EQ(table, expected) << "frame 0";
    ApplyPaletteChangesBefore(file, changed.stream, 1, next, table);
    EXPECT_EQ(next, 1u);
    EXPECT_EQ(table, expected) << "frame 1";
    ApplyPaletteChangesBefore(file, changed.stream, 3, next, table);
    EXPECT_EQ(next, 3u);
    std::copy(entry2, entry2 + 4, expected.begin() + 8);
    EXPECT_EQ(table, expected) << "frame 3: the damaged change skipped";
}

TEST(AviPaletteChangeTest, AChangeTheFileDoesNotHoldIsSkipped)
{
    ChangedStream changed = StreamWithChanges();
    changed.stream.paletteChanges[0].position = changed.file.size() - 4;
    CAviMemorySource file(changed.file.data(), changed.file.size());
    std::vector<uint8_t> table = FormatColourTable(changed.stream);
    size_t next = 0;
    ApplyPaletteChangesBefore(file, changed.stream, 0, next, table);
    EXPECT_EQ(next, 1u);
    EXPECT_EQ(table, GreyTable(4));
}

TEST(AviPaletteChangeTest, OnlyAnIndexedPictureHasATableToChange)
{
    ChangedStream changed = StreamWithChanges();
    changed.stream.format[14] = 24;
    EXPECT_TRUE(FormatColourTable(changed.stream).empty());
    changed.stream.format[14] = 8;
    changed.stream.type = kAviAudioStream;
    EXPECT_TRUE(FormatColourTable(changed.stream).empty());
}

} // namespace
