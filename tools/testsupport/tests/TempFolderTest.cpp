#include "TempFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void Write(const std::string& path)
{
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    CloseHandle(file);
}

// What a test leaves behind, inner folders and read-only files included, goes with the holder; a
// folder of the same name left by an earlier run is emptied when the next holder comes.
TEST(TempFolderTest, IsRemovedWithEverythingInIt)
{
    std::string path;
    {
        TempFolder left("temp_folder_test");
        Write(left.File("stale.txt"));
        TempFolder folder("temp_folder_test");
        path = folder.Path();
        EXPECT_FALSE(Exists(folder.File("stale.txt")));
        ASSERT_TRUE(CreateDirectoryA(folder.File("inner").c_str(), NULL));
        Write(folder.File("inner\\deep.txt"));
        Write(folder.File("locked.txt"));
        ASSERT_TRUE(SetFileAttributesA(folder.File("locked.txt").c_str(), FILE_ATTRIBUTE_READONLY));
        EXPECT_EQ(folder.WidePath(), std::wstring(path.begin(), path.end()));
    }
    EXPECT_FALSE(Exists(path));
}

} // namespace
