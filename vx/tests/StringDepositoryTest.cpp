#include <gtest/gtest.h>

#include <vector>

#include "CVxExceptionKinds.h"
#include "CVxStringDepository.h"
#include "VxErrorTexts.h"

namespace {
std::vector<int> Order(const CVxStringDepository& table)
{
    std::vector<int> ids;
    for (POSITION pos = table.GetStartPosition(); pos;)
    {
        CString text;
        int id;
        table.GetNextEntry(pos, text, id);
        ids.push_back(id);
    }
    return ids;
}
} // namespace

TEST(StringDepositoryTest, LaterEntryReplacesTheTextInPlace)
{
    CVxStringDepository table{{1, "a"}, {2, "b"}, {1, "c"}};
    EXPECT_EQ(2, table.GetCount());
    EXPECT_STREQ("c", table.GetString(1));
    EXPECT_EQ((std::vector<int>{2, 1}), Order(table));
}

TEST(StringDepositoryTest, IterationOrderFollowsTheBuckets)
{
    struct Case
    {
        std::vector<int> ids;
        std::vector<int> order;
    };
    const Case cases[] = {
        {{0, 1, 2}, {2, 1, 0}},           {{15, 16}, {15, 16}}, {{16, 15}, {15, 16}},
        {{32, 4112, 0}, {0, 4112, 32}},   // 4112 >> 4 = 257: bucket 0, like 0; 32 is bucket 2
        {{-16, 100, 3}, {3, 100, -16}},   // 0xFFFFFFF0 >> 4 = 0x0FFFFFFF: bucket 240; 100 in bucket 6
        {{0x1000, 0x10}, {0x10, 0x1000}}, // 0x1000 >> 4 = 256: the last bucket
    };
    for (const Case& c : cases)
    {
        std::vector<CVxStringDepositoryEntry> entries;
        for (int id : c.ids)
            entries.emplace_back(id, "t");
        CVxStringDepository table(static_cast<int>(entries.size()), entries.data());
        EXPECT_EQ(c.order, Order(table));
    }
}

TEST(StringDepositoryTest, MissingIdsAndEmptyTables)
{
    CVxStringDepository table{{5, "five"}};
    EXPECT_THROW(table.GetString(6), CVxInvalidArgumentException);
    CString out("untouched");
    EXPECT_FALSE(table.Lookup(6, out));
    EXPECT_STREQ("untouched", out);
    EXPECT_TRUE(table.Lookup(5, out));
    EXPECT_STREQ("five", out);
    EXPECT_THROW(CVxStringDepository(0, nullptr), CVxInvalidArgumentException);
    CVxStringDepositoryEntry one(1, "x");
    EXPECT_THROW(CVxStringDepository(-1, &one), CVxInvalidArgumentException);
    EXPECT_EQ(nullptr, CVxStringDepository().GetStartPosition());
}

TEST(StringDepositoryTest, FindIdIsExactAndFollowsIterationOrder)
{
    CVxStringDepository table{{0, "Same"}, {1, "Same"}, {20, "Other"}};
    EXPECT_EQ(1, table.FindId("Same", -1)); // bucket 0 holds 1 before 0
    EXPECT_EQ(20, table.FindId("Other", -1));
    EXPECT_EQ(-1, table.FindId("same", -1));
    EXPECT_EQ(-7, table.FindId("Sam", -7));
}

TEST(ErrorTextTest, DirectShowTableAndFallback)
{
    CString text;
    EXPECT_TRUE(GetDirectShowTextTable().Lookup(static_cast<int>(0x80040216), text));
    EXPECT_STREQ("An object or name was not found.", text);
    EXPECT_STREQ("An object or name was not found.", GetHResultText(static_cast<HRESULT>(0x80040216)));
    EXPECT_STREQ("A registry entry is corrupt.", GetHResultText(static_cast<HRESULT>(0x800403F2)));
    EXPECT_STREQ("The stream has been turned off.", GetHResultText(static_cast<HRESULT>(0x00040267)));
    // A code in the DirectShow range that the table does not hold, and that no system knows.
    EXPECT_STREQ("Unknown error occurred.", GetHResultText(static_cast<HRESULT>(0xA0047777)));
}

TEST(ErrorTextTest, MediaFileFilters)
{
    CStringList list;
    list.AddTail("first");
    list.AddTail("second");
    GetMediaFileFilters(list);
    // The filters come after what the list held, in the order of their ids.
    EXPECT_STREQ("first", list.GetHead());
    const int filters = list.GetCount() - 2;
    ASSERT_GT(filters, 1);
    POSITION pos = list.FindIndex(2);
    EXPECT_EQ(0, list.GetAt(pos).Find("All Supported Media Files|*.avi;"));
    for (int id = 0; id < filters; ++id)
        EXPECT_STREQ(GetMediaFileFilter(id), list.GetNext(pos)) << id;
    EXPECT_STREQ("VCD File (*.dat)|*.dat", list.GetTail());
    EXPECT_STREQ("AVI Files (*.avi)|*.avi", GetMediaFileFilter(1));
    EXPECT_THROW(GetMediaFileFilter(filters), CVxInvalidArgumentException);
    EXPECT_THROW(GetMediaFileFilter(-1), CVxInvalidArgumentException);

    // Joined for a file dialog: each filter and its patterns, then the closing bar.
    const CString joined = GetMediaOpenFileFilter();
    EXPECT_EQ(0, joined.Find("All Supported Media Files|*.avi;"));
    const CString end = "|VCD File (*.dat)|*.dat||";
    EXPECT_STREQ(end, joined.Right(end.GetLength()));
    int bars = 0;
    for (int i = 0; i < joined.GetLength(); ++i)
        bars += joined[i] == '|';
    EXPECT_EQ(2 * filters + 1, bars);
}
