/*
 * Pins down the string class: slicing and searching with positions out of range, trimming and
 * case, editing in place, formatting, and direct access to the buffer. Each test builds its own
 * strings.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "CString.h"

TEST(CStringTest, SlicingAndSearching)
{
    CString path("C:\\dir\\f.x.avi");
    EXPECT_STREQ("dir", path.Mid(3, 3));
    EXPECT_STREQ("C:", path.Left(2));
    EXPECT_STREQ("avi", path.Right(3));
    // A start past the end gives an empty string and a count past the end is cut to the length;
    // neither is an error.
    EXPECT_STREQ("", path.Mid(99));
    EXPECT_STREQ("C:\\dir\\f.x.avi", path.Left(99));
    EXPECT_EQ(10, path.ReverseFind('.'));
    EXPECT_EQ(8, path.Find('.'));
    EXPECT_EQ(3, path.Find("dir"));
    EXPECT_EQ(-1, path.Find("dir", 4));
    EXPECT_EQ(2, path.FindOneOf("\\/"));
    EXPECT_EQ(0, path.GetAt(99));
}

TEST(CStringTest, CaseTrimAndCompare)
{
    CString text(" \tMixed Case\r\n");
    text.Trim();
    EXPECT_STREQ("Mixed Case", text);
    EXPECT_EQ(0, text.CompareNoCase("mIXED cASE"));
    EXPECT_NE(0, text.Compare("mixed case"));
    // MakeUpper and MakeLower change the string they are called on, so each works on a temporary
    // copy.
    EXPECT_STREQ("MIXED CASE", CString(text).MakeUpper());
    EXPECT_STREQ("mixed case", CString(text).MakeLower());
    EXPECT_TRUE(CString("a") < CString("b"));
    EXPECT_TRUE(text == "Mixed Case");
}

TEST(CStringTest, EditingOperations)
{
    CString text("a-b-c");
    EXPECT_EQ(2, text.Replace("-", "--"));
    EXPECT_STREQ("a--b--c", text);
    // Each of the two dashes was doubled above, so four go.
    EXPECT_EQ(4, text.Remove('-'));
    text.Insert(1, "XY");
    EXPECT_STREQ("aXYbc", text);
    text.Delete(1, 2);
    EXPECT_STREQ("abc", text);
    text += 'd';
    text += "ef";
    EXPECT_STREQ("abcdef", text + "");
    EXPECT_STREQ("xabcdef!", "x" + text + '!');
}

TEST(CStringTest, FormatHandlesLongOutput)
{
    CString text;
    text.Format("%d:%s:%05.1f", -42, "name", 2.25);
    // 2.25 is exactly halfway between 2.2 and 2.3; the tie goes to the even digit, and zeros fill
    // the width of 5.
    EXPECT_STREQ("-42:name:002.2", text);
    CString longText('z', 5000);
    text.Format("[%s]", static_cast<LPCTSTR>(longText));
    EXPECT_EQ(5002, text.GetLength());
    text.AppendFormat("%c", '!');
    // 5000 characters and two brackets fill indexes 0 to 5001, so the appended one lands at 5002.
    EXPECT_EQ('!', text[5002]);
}

TEST(CStringTest, BufferAccess)
{
    CString text;
    char* buffer = text.GetBuffer(10);
    std::strcpy(buffer, "hello");
    // The length is taken anew from the terminating null that strcpy wrote.
    text.ReleaseBuffer();
    EXPECT_EQ(5, text.GetLength());
    EXPECT_STREQ("hello", text);
    // The length is set to 3 up front, so the copy needs neither a terminator nor a ReleaseBuffer.
    std::memcpy(text.GetBufferSetLength(3), "xyz", 3);
    EXPECT_STREQ("xyz", text);
}
