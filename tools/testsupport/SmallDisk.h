// The test session's tiny file systems (KOVA_SMALL_DISK and KOVA_SECOND_DISK, mounted by
// tools/wine/wine-session where the machine allows it): the small disk for the tests of what a
// full disk does to a recording, and a second one for files on two file systems.
#pragma once

#include <windows.h>

#include <string>

// The small file system as a Windows folder, or "" when the session has none.
std::wstring SmallDiskFolder();
// The second small file system as a Windows folder, or "" when the session has none.
std::wstring SecondDiskFolder();

// Writes the two files with their bytes, again and again, until the system gives them one file
// number: on two file systems that number their files alike (the small disks, each counting up
// from the same start) a file written anew takes the next number, so the one behind catches up.
// False when the files cannot be written or their numbers never meet.
bool WriteFilesOfOneNumber(const std::wstring& first, const std::string& firstBytes, const std::wstring& second,
                           const std::string& secondBytes);

// The bytes still free on the folder's file system (0 when it cannot be asked).
ULONGLONG FreeBytes(const std::wstring& folder);

// A file taking all but about `leave` bytes of the folder's file system while it lives.
class DiskFiller
{
public:
    DiskFiller(const std::wstring& folder, ULONGLONG leave);
    ~DiskFiller();
    DiskFiller(const DiskFiller&) = delete;
    DiskFiller& operator=(const DiskFiller&) = delete;

private:
    std::wstring m_path;
};
