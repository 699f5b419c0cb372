/*
 * Runs the file helpers against real folders below the temporary directory, checks the drive
 * queries against the machine itself, and works through the aspect-ratio fit as a table.
 * MakeFolder and Touch set up what the folder tests count and look for. The folders have fixed
 * names and are not removed, so the counts rely on a test creating the same entries in each run.
 * The drive test expects a ready C: and no ready Q:.
 */
#include <gtest/gtest.h>

#include "CFile.h"
#include "CVxFileUtility.h"
#include "VxFileFunctions.h"

namespace {
CString MakeFolder(const char* name)
{
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    // GetTempPath ends its result with a backslash, so the name follows directly.
    CString folder = CString(temp) + name + "\\";
    CVxFileUtility().CreateFolder(folder);
    return folder;
}

// modeCreate empties a file left by an earlier run instead of failing on it.
void Touch(const CString& path)
{
    CFile(path, CFile::modeCreate | CFile::modeWrite).Close();
}
} // namespace

TEST(FileUtilityWin32Test, CountAndFindFiles)
{
    CVxFileUtility fu;
    CString empty = MakeFolder("vx_count_empty");
    EXPECT_EQ(0, fu.CountFiles(empty, "avi"));
    EXPECT_EQ(0, fu.CountFiles(empty + "missing", "avi"));

    CString folder = MakeFolder("vx_count");
    Touch(folder + "a.avi");
    Touch(folder + "b.avi");
    Touch(folder + "c.txt");
    fu.CreateFolder(folder + "sub.avi");
    EXPECT_EQ(3, fu.CountFiles(folder, "avi"));                              // the sub-folder counts too
    EXPECT_EQ(3, fu.CountFiles(folder.Left(folder.GetLength() - 1), "avi")); // separator added
    // The four entries made above, plus the two that a directory listing adds.
    EXPECT_EQ(6, fu.CountFiles(folder, ""));                                 // with "." and ".."

    CString first = fu.FindFirstMatchingFile(folder + "*.txt");
    EXPECT_STREQ(folder + "c.txt", first);
    // The pattern matches only the folder sub.avi, and a folder is not returned as a file.
    EXPECT_STREQ("", fu.FindFirstMatchingFile(folder + "sub*"));
    EXPECT_STREQ("", fu.FindFirstMatchingFile(folder + "*.mov"));

    EXPECT_TRUE(FileExists(folder + "a.avi"));
    EXPECT_TRUE(FileExists(folder + "*.txt"));
    EXPECT_FALSE(FileExists(folder + "z.avi"));
}

// The argument is changed in place: "C:" gains a separator, a root keeps its own, and other
// folders lose theirs, even when the answer is FALSE.
TEST(FileUtilityWin32Test, DirectoryExistsAdjustsThePath)
{
    CString root("C:\\");
    EXPECT_TRUE(DirectoryExists(root));
    EXPECT_STREQ("C:\\", root);
    CString drive("C:");
    EXPECT_TRUE(DirectoryExists(drive));
    EXPECT_STREQ("C:\\", drive);

    CString folder = MakeFolder("vx_dir_exists");
    CString existing(folder);
    EXPECT_TRUE(DirectoryExists(existing));
    EXPECT_STREQ(folder.Left(folder.GetLength() - 1), existing);

    CString missing = folder + "missing\\";
    EXPECT_FALSE(DirectoryExists(missing));
    EXPECT_STREQ(folder + "missing", missing);

    Touch(folder + "file.bin");
    CString file = folder + "file.bin";
    EXPECT_FALSE(DirectoryExists(file));
    CString empty;
    EXPECT_FALSE(DirectoryExists(empty));
}

TEST(FileUtilityWin32Test, DrivesAndReadiness)
{
    CVxFileUtility fu;
    EXPECT_TRUE(fu.IsDriveReady("C:\\"));
    EXPECT_FALSE(fu.IsDriveReady("Q:\\nonexistent\\"));
    CStringArray drives;
    // Seeded to show that the call clears the array first. The loop may run zero times on a
    // machine without such a drive.
    drives.Add("stale");
    fu.GetCDROMDrives(drives);
    for (INT_PTR i = 0; i < drives.GetSize(); ++i)
    {
        EXPECT_EQ(DRIVE_CDROM, static_cast<int>(::GetDriveTypeA(drives[i])));
        EXPECT_EQ(3, drives[i].GetLength());
    }
    EXPECT_EQ(-1, FindStringInArray("stale", drives));
}

TEST(FileUtilityWin32Test, FitRectKeepAspect)
{
    struct Case
    {
        CRect rect;
        CRect bounds;
        BOOL always;
        CRect result;
        // 0 keeps the size and centres it, 1 fills the height, 2 fills the width. 640 x 480 in 320
        // x 320 becomes 320 x 240 with top (320 - 240) / 2 = 40. 100 x 300 in 20 x 100 would be 33
        // wide at full height, so the width decides: 20 x 60. A smaller rectangle is enlarged only
        // when always is TRUE.
        int code;
    };
    const Case cases[] = {
        {CRect(0, 0, 640, 480), CRect(0, 0, 320, 320), FALSE, CRect(0, 40, 320, 280), 2},
        {CRect(0, 0, 100, 50), CRect(0, 0, 320, 320), FALSE, CRect(110, 135, 210, 185), 0},
        {CRect(0, 0, 100, 50), CRect(0, 0, 320, 320), TRUE, CRect(0, 80, 320, 240), 2},
        {CRect(0, 0, 480, 640), CRect(0, 0, 320, 320), FALSE, CRect(40, 0, 280, 320), 1},
        {CRect(0, 0, 400, 100), CRect(10, 20, 110, 220), FALSE, CRect(10, 107, 110, 132), 2},
        {CRect(0, 0, 300, 200), CRect(0, 0, 400, 100), FALSE, CRect(125, 0, 275, 100), 1},
        {CRect(0, 0, 100, 300), CRect(0, 0, 50, 100), FALSE, CRect(8, 0, 41, 100), 1},
        {CRect(0, 0, 100, 300), CRect(0, 0, 20, 100), TRUE, CRect(0, 20, 20, 80), 2},
    };
    for (const Case& c : cases)
    {
        CRect rect = c.rect;
        EXPECT_EQ(c.code, FitRectKeepAspect(rect, c.bounds, c.always));
        EXPECT_EQ(c.result, rect) << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
    }
}
