/*
 * Runs the file-system calls against real files below the temp folder. The steps build on one
 * another: the nested folder holds the file, whose size, times and removal are checked, and then
 * serves as the current folder.
 */
#include <gtest/gtest.h>

#include "CFile.h"
#include "SECFileSystem.h"

TEST(SECFileSystemWin32Test, FoldersFilesSizesAndTimes)
{
    SECFileSystem fs;
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    CString folder = CString(temp) + "kkit_fs\\deep\\er\\";
    EXPECT_TRUE(fs.CreateFolder(folder));
    EXPECT_TRUE(fs.FolderExists(folder));
    EXPECT_FALSE(fs.FileExists(folder));

    CString path = folder + "f.bin";
    {
        // The scope ends the CFile and so closes it before the size is read and the file is
        // removed.
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        file.Write("12345", 5);
    }
    ULONGLONG size = 0;
    EXPECT_TRUE(fs.FileExists(path));
    EXPECT_TRUE(fs.GetFileSize(path, size));
    EXPECT_EQ(5u, size);
    CTime modified, created, accessed;
    EXPECT_TRUE(fs.GetFileModifyTime(path, modified));
    EXPECT_TRUE(fs.GetFileCreateTime(path, created));
    EXPECT_TRUE(fs.GetFileAccessTime(path, accessed));
    LONGLONG now = CTime::GetCurrentTime().GetTime();
    EXPECT_LE(now - modified.GetTime(), 120);
    ULONGLONG freeBytes = 0;
    EXPECT_TRUE(fs.GetFreeDiskSpace(path, freeBytes));
    EXPECT_GT(freeBytes, 0u);

    EXPECT_TRUE(fs.RemoveFile(path));
    EXPECT_FALSE(fs.FileExists(path));
    EXPECT_FALSE(fs.GetFileSize(path, size));

    CString previous = fs.GetCurrentFolder();
    ASSERT_TRUE(::SetCurrentDirectoryA(folder));
    // The current folder comes back without a trailing backslash, so the one in folder is cut off
    // first.
    EXPECT_EQ(0, fs.GetCurrentFolder().CompareNoCase(folder.Left(folder.GetLength() - 1)));
    ::SetCurrentDirectoryA(previous);
}
