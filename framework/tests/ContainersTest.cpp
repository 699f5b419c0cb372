/*
 * Checks the hash map, the string list and the string array through their public calls. The map
 * test fixes the exact iteration order, which follows from the hash, the bucket count and the
 * order of insertion, so a change to any of these shows up here. The list and array tests run one
 * sequence of edits each, where every check depends on the edits before it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CMap.h"
#include "CStringArray.h"
#include "CStringList.h"

TEST(CMapTest, IteratesBucketsInOrderNewestFirstWithinABucket)
{
    CMap<int, int, CString, LPCTSTR> map;
    // The bucket count decides the order checked below, so it is set before the first insertion.
    map.InitHashTable(257);
    // 0..2 share bucket 0; 16 is in bucket 1; -1 is 0xFFFFFFFF >> 4 = 0x0FFFFFFF, bucket 0x0FFFFFFF % 257 = 240.
    for (int id : {16, 0, 1, 2, -1})
        map.SetAt(id, "x");
    map.SetAt(1, "replaced"); // stays where it was
    std::vector<int> order;
    for (POSITION pos = map.GetStartPosition(); pos;)
    {
        int key;
        CString value;
        // Moves pos on to the next pair and sets it to null after the last, which ends the loop.
        map.GetNextAssoc(pos, key, value);
        order.push_back(key);
    }
    EXPECT_EQ((std::vector<int>{2, 1, 0, 16, -1}), order);
    CString value;
    EXPECT_TRUE(map.Lookup(1, value));
    EXPECT_STREQ("replaced", value);
    EXPECT_TRUE(map.RemoveKey(1));
    EXPECT_FALSE(map.Lookup(1, value));
    EXPECT_EQ(4, map.GetCount());
}

TEST(CMapTest, StringKeysUseTheTimes33Hash)
{
    EXPECT_EQ(0u, HashKey(static_cast<LPCTSTR>("")));
    EXPECT_EQ(97u, HashKey(static_cast<LPCTSTR>("a")));
    // Each step multiplies the hash so far by 33 and adds the next character: 97 * 33 + 98 = 3299.
    EXPECT_EQ(97u * 33u + 98u, HashKey(static_cast<LPCTSTR>("ab")));
    CMap<CString, LPCTSTR, int, int> map;
    map["one"] = 1;
    map["two"] = 2;
    int value = 0;
    EXPECT_TRUE(map.Lookup("two", value));
    EXPECT_EQ(2, value);
    // Keys compare with regard to case.
    EXPECT_FALSE(map.Lookup("TWO", value));
}

TEST(CStringListTest, PositionsWalkBothWays)
{
    CStringList list;
    list.AddTail("b");
    list.AddHead("a");
    POSITION c = list.AddTail("c");
    list.InsertBefore(c, "b2");
    std::vector<CString> forward;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        forward.push_back(list.GetNext(pos));
    EXPECT_EQ((std::vector<CString>{"a", "b", "b2", "c"}), forward);
    // Leaves a, b2, c, so index 1 below is b2.
    list.RemoveAt(list.Find("b"));
    EXPECT_EQ(3, list.GetCount());
    EXPECT_STREQ("c", list.GetTail());
    EXPECT_STREQ("b2", list.GetAt(list.FindIndex(1)));
    EXPECT_STREQ("a", list.RemoveHead());
    POSITION pos = list.GetTailPosition();
    EXPECT_STREQ("c", list.GetPrev(pos));
    EXPECT_STREQ("b2", list.GetPrev(pos));
    // Stepping back from the head leaves a null position.
    EXPECT_EQ(nullptr, pos);
}

TEST(CStringArrayTest, InsertRemoveAndGrow)
{
    CStringArray array;
    array.Add("a");
    array.Add("c");
    array.InsertAt(1, "b");
    // Setting index 4 in an array of three grows it to five and leaves an empty string at index 3.
    array.SetAtGrow(4, "e");
    ASSERT_EQ(5, array.GetSize());
    EXPECT_STREQ("b", array[1]);
    EXPECT_TRUE(array[3].IsEmpty());
    array.RemoveAt(0, 2);
    EXPECT_STREQ("c", array.GetAt(0));
    // c, the empty string and e remain, so the last index is 2.
    EXPECT_EQ(2, array.GetUpperBound());
}
