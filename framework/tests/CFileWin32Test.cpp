/*
 * Writes real files in a folder under the system's temporary path and checks what the file classes
 * report about them. The first test sends values through an archive into a file, reads the file's
 * status from disk, then loads the values back. The others cover the two ways a failed open is
 * reported and a wildcard listing whose entries are compared with the status of the same files.
 * The tests share only the folder, which stays in place afterwards.
 */
#include <gtest/gtest.h>

#include <set>

#include "CArchive.h"
#include "CFile.h"
#include "CFileException.h"
#include "CFileFind.h"

namespace {
// The third field is the day of the week, which SystemTimeToFileTime ignores, so 0 does no harm:
// the time is 9 March 2004, 10:20:30.
const SYSTEMTIME kOlderTime = {2004, 3, 0, 9, 10, 20, 30, 0};

// GetTempPathA ends its path with a backslash, so the folder name is appended directly. The result
// of the creation is ignored because the folder exists from the second call on.
CString TempFolder()
{
    char buffer[MAX_PATH];
    ::GetTempPathA(MAX_PATH, buffer);
    CString folder(buffer);
    folder += "kfw_file_test\\";
    ::CreateDirectoryA(folder, nullptr);
    return folder;
}
} // namespace

TEST(CFileWin32Test, ArchiveOverARealFileAndItsStatus)
{
    CString path = TempFolder() + "data.bin";
    {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        ar << CString("abc") << 42;
        // The archive is closed while its file is still open, since closing may have to write out
        // what it buffers.
        ar.Close();
        file.Close();
    }
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(path, status));
    // One length byte, three characters and a four-byte int: 1 + 3 + 4 = 8.
    EXPECT_EQ(8u, status.m_size);
    EXPECT_EQ(0, status.m_attribute & CFileStatus::directory);
    EXPECT_GT(status.m_mtime.GetTime(), 1000000000LL);

    CFile file(path, CFile::modeRead | CFile::shareDenyWrite);
    EXPECT_EQ(8u, file.GetLength());
    CArchive ar(&file, CArchive::load);
    CString text;
    int number = 0;
    ar >> text >> number;
    EXPECT_STREQ("abc", text);
    EXPECT_EQ(42, number);
    EXPECT_STREQ("data.bin", file.GetFileName());
    ar.Close();
    file.Close();
    CFile::Remove(path);
    EXPECT_FALSE(CFile::GetStatus(path, status));
}

TEST(CFileWin32Test, OpenFailureReportsTheCause)
{
    CFile file;
    CFileException error;
    // The folder itself is missing here, which gives badPath; below, the folder exists and only
    // the file is missing, which gives fileNotFound.
    EXPECT_FALSE(file.Open(TempFolder() + "missing\\none.bin", CFile::modeRead, &error));
    EXPECT_EQ(CFileException::badPath, error.m_cause);
    // Stays -1 if the constructor throws nothing, and the last check then fails.
    int cause = -1;
    try
    {
        CFile missing(TempFolder() + "none.bin", CFile::modeRead);
    }
    catch (CFileException* e)
    {
        cause = e->m_cause;
        e->Delete();
    }
    EXPECT_EQ(CFileException::fileNotFound, cause);
}

TEST(CFileWin32Test, FindListsMatchingEntries)
{
    CString folder = TempFolder() + "find\\";
    ::CreateDirectoryA(folder, nullptr);
    for (const char* name : {"a.avi", "b.avi", "c.txt"})
        CFile(folder + name, CFile::modeCreate | CFile::modeWrite).Close();
    // A write time of its own for one file: the listing must give each file's, as its status does.
    {
        HANDLE file = ::CreateFileA(folder + "b.avi", FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        FILETIME older = {};
        ::SystemTimeToFileTime(&kOlderTime, &older);
        // The null creation and access times leave those two unchanged.
        EXPECT_TRUE(::SetFileTime(file, nullptr, nullptr, &older));
        ::CloseHandle(file);
    }
    CFileFind finder;
    CTime unset;
    // No search has begun, so there is no entry to take a time from.
    EXPECT_FALSE(finder.GetLastWriteTime(unset));
    std::set<CString> names;
    BOOL more = finder.FindFile(folder + "*.avi");
    while (more)
    {
        // FindFile only tells that a match exists; this call makes it the current entry and tells
        // whether another follows. The getters therefore come after it, and the last entry is
        // still handled when it returns FALSE.
        more = finder.FindNextFile();
        names.insert(finder.GetFileName());
        EXPECT_EQ(folder + finder.GetFileName(), finder.GetFilePath());
        EXPECT_FALSE(finder.IsDirectory());
        CTime written;
        CFileStatus status;
        ASSERT_TRUE(finder.GetLastWriteTime(written));
        ASSERT_TRUE(CFile::GetStatus(finder.GetFilePath(), status));
        EXPECT_EQ(status.m_mtime.GetTime(), written.GetTime()) << static_cast<LPCTSTR>(finder.GetFileName());
    }
    EXPECT_EQ((std::set<CString>{"a.avi", "b.avi"}), names);
    EXPECT_FALSE(finder.FindFile(folder + "*.mov"));
}
