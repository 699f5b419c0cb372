// The test session's tiny file system (KOVA_SMALL_DISK, mounted by tools/wine/wine-session where
// the machine allows it), for the tests of what a full disk does to a recording.
#pragma once

#include <windows.h>

#include <string>

// The small file system as a Windows folder, or "" when the session has none.
std::wstring SmallDiskFolder();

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
