/*
 * Checks the in-memory file in its two forms: one that owns a growing buffer and one laid over a
 * caller's fixed array. It also checks how the owned buffer passes to the caller.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "CMemFile.h"
#include "CMemoryException.h"

TEST(CMemFileTest, GrowsAndReadsBack)
{
    CMemFile file(16);
    const char text[] = "0123456789abcdefghij";
    // 20 bytes do not fit one growth step of 16, so the buffer has to grow within a single write.
    file.Write(text, 20);
    EXPECT_EQ(20u, file.GetLength());
    // Seeking past the end is allowed; the write at 30 makes the length 31 and leaves bytes 20 to
    // 29 as the gap.
    file.Seek(30, CFile::begin);
    file.Write("Z", 1);
    EXPECT_EQ(31u, file.GetLength());
    char back[31];
    file.SeekToBegin();
    ASSERT_EQ(31u, file.Read(back, 31));
    EXPECT_EQ(0, std::memcmp(back, text, 20));
    EXPECT_EQ(0, back[25]); // the gap reads as zeros
    EXPECT_EQ('Z', back[30]);
    EXPECT_EQ(0u, file.Read(back, 1));
}

TEST(CMemFileTest, AttachedBufferWithoutGrowthIsFixed)
{
    BYTE data[4] = {1, 2, 3, 4};
    CMemFile file(data, 4);
    EXPECT_EQ(4u, file.GetLength());
    BYTE back[8] = {};
    EXPECT_EQ(4u, file.Read(back, 8));
    EXPECT_EQ(3, back[2]);
    bool threw = false;
    try
    {
        // The read left the position at 4, the end of the array, so even one byte would need
        // growth.
        file.Write("x", 1);
    }
    catch (CMemoryException* e)
    {
        threw = true;
        e->Delete();
    }
    EXPECT_TRUE(threw);
    EXPECT_EQ(4, data[3]);
}

TEST(CMemFileTest, DetachHandsOverTheBuffer)
{
    CMemFile file;
    file.Write("abc", 3);
    // Taken before Detach, which leaves the file with length 0.
    ULONGLONG length = file.GetLength();
    BYTE* buffer = file.Detach();
    ASSERT_NE(nullptr, buffer);
    EXPECT_EQ(0, std::memcmp(buffer, "abc", static_cast<size_t>(length)));
    std::free(buffer);
    EXPECT_EQ(0u, file.GetLength());
}
