// Save's and Save As's copy over the file they replace, on the test prefix's disk and on the
// session's small file system, where the copy runs out of room.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ReplacerFileCopy.h"
#include "SmallDisk.h"
#include "TempFolder.h"

namespace {

// Narrows each wide character by itself, without a code page, so the result is right only for
// paths of plain ASCII characters.
std::string Ansi(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// Creates the file or truncates an existing one. The stream closes on return, so the bytes are
// handed to the file system before the copy under test opens it.
void Write(const std::string& path, size_t bytes, char fill)
{
    std::ofstream out(path.c_str(), std::ios::binary);
    const std::vector<char> data(bytes, fill);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

// A file that cannot be opened reads as empty, so two missing files would compare equal; the
// folder counts beside the comparisons rule that out.
std::vector<char> Read(const std::string& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The files of a folder, by name.
std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
    {
        // Skipping directories also drops the "." and ".." entries, so the counts in the tests are
        // of real files only.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

TEST(ReplacerFileCopyTest, ACompleteCopyReplacesTheTargetAndLeavesNothingBeside)
{
    TempFolder folder("replacer-copy");
    // The two files differ in both length and fill, so a target that was left alone or only partly
    // overwritten cannot pass for the copy.
    Write(folder.File("merge.avi"), 100000, 'm');
    Write(folder.File("video.avi"), 5000, 'v');
    ASSERT_TRUE(ReplaceFileWithCopy(folder.File("merge.avi").c_str(), folder.File("video.avi").c_str()));
    EXPECT_EQ(Read(folder.File("video.avi")), Read(folder.File("merge.avi")));
    // Two files are the merge and the video; a temporary file left behind would make three.
    EXPECT_EQ(FilesIn(folder.Path()).size(), 2u);
    // A new name is written as well.
    ASSERT_TRUE(ReplaceFileWithCopy(folder.File("merge.avi").c_str(), folder.File("copy.avi").c_str()));
    EXPECT_EQ(Read(folder.File("copy.avi")), Read(folder.File("merge.avi")));
    EXPECT_EQ(FilesIn(folder.Path()).size(), 3u);
}

TEST(ReplacerFileCopyTest, AMissingSourceLeavesTheTargetAsItWas)
{
    TempFolder folder("replacer-copy");
    Write(folder.File("video.avi"), 5000, 'v');
    const std::vector<char> before = Read(folder.File("video.avi"));
    EXPECT_FALSE(ReplaceFileWithCopy(folder.File("gone.avi").c_str(), folder.File("video.avi").c_str()));
    EXPECT_EQ(Read(folder.File("video.avi")), before);
    // The temporary file is created before the copy finds its source missing, so a count of 1
    // shows that the failure path deleted it.
    EXPECT_EQ(FilesIn(folder.Path()).size(), 1u);
}

TEST(ReplacerFileCopyTest, ACopyThatRunsOutOfRoomLeavesTheTargetByteForByte)
{
    const std::wstring disk = SmallDiskFolder();
    if (disk.empty())
        GTEST_SKIP() << "the session has no small file system (no mount is allowed here)";
    // The source lies on the ordinary disk, so only the side being written runs out of room.
    TempFolder source("replacer-copy");
    TempFolder target(Ansi(disk), "replacer-copy");
    const size_t kMergeBytes = 400000;
    Write(source.File("merge.avi"), kMergeBytes, 'm');
    Write(target.File("video.avi"), 50000, 'v');
    // Read before the disk is filled, as the reference for the comparison after the failure.
    const std::vector<char> before = Read(target.File("video.avi"));
    {
        // Less room than the merge needs.
        const DiskFiller filler(disk, kMergeBytes / 2);
        // Half of the 400000 bytes are left free, so the copy to the temporary name cannot
        // complete and the move over the video is never reached.
        EXPECT_FALSE(ReplaceFileWithCopy(source.File("merge.avi").c_str(), target.File("video.avi").c_str()));
        EXPECT_EQ(Read(target.File("video.avi")), before);
        EXPECT_EQ(FilesIn(target.Path()).size(), 1u);
    }
}

} // namespace
