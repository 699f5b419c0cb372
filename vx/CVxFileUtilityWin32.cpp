// The helpers that ask the file system.
#include "CVxFileUtility.h"

#include <cstring>

#include "CFileFind.h"

int CVxFileUtility::CountFiles(const CString& folder, const CString& extension) const
{
    CString pattern;
    if (extension.IsEmpty())
        pattern = "*.*";
    else
        pattern.Format("*.%s", static_cast<LPCTSTR>(extension));
    CFileFind finder;
    if (!finder.FindFile(CombinePath(folder, pattern)))
        return 0;
    int count = 0;
    BOOL more = TRUE;
    // FindFile only starts the search. FindNextFile makes an entry current and returns FALSE on
    // the last one, which still has to be counted.
    while (more)
    {
        more = finder.FindNextFile();
        ++count;
    }
    return count;
}

CString CVxFileUtility::FindFirstMatchingFile(const CString& pattern) const
{
    CFileFind finder;
    BOOL more = finder.FindFile(pattern);
    while (more)
    {
        // An entry must be made current before IsDirectory and GetFilePath can be asked about it.
        more = finder.FindNextFile();
        if (!finder.IsDirectory())
            return finder.GetFilePath();
    }
    return CString();
}

// The error mode belongs to the whole process, so the previous one is put back before returning.
BOOL CVxFileUtility::IsDriveReady(const CString& root) const
{
    // No "insert a disk" box from the system for an empty drive.
    UINT previous = ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    ULARGE_INTEGER available;
    BOOL ready = ::GetDiskFreeSpaceExA(root, &available, nullptr, nullptr);
    ::SetErrorMode(previous);
    return ready;
}

void CVxFileUtility::GetCDROMDrives(CStringArray& drives) const
{
    drives.RemoveAll();
    char roots[512] = "";
    DWORD length = ::GetLogicalDriveStringsA(sizeof(roots) - 1, roots);
    // A length of the buffer's size or more means that the roots did not fit; the array then stays
    // empty.
    if (length == 0 || length >= sizeof(roots))
        return;
    // The roots lie one after another, each with its own null, and an empty text ends the list:
    // "A:\" takes 4 bytes.
    for (const char* root = roots; *root; root += std::strlen(root) + 1)
    {
        if (::GetDriveTypeA(root) == DRIVE_CDROM)
            drives.Add(root);
    }
}
