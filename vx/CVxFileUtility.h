// Path helpers built on the kit's file-system class. Built on the stack;
// holds no data.
#pragma once

#include "CStringArray.h"
#include "SECFileSystem.h"

class CVxFileUtility : public SECFileSystem
{
public:
    // FALSE for null, empty, or a text holding any of " * / : < > ? \ |.
    BOOL IsValidFileName(LPCTSTR text) const;
    // TRUE for a text that is not null, not empty and under 260 characters.
    BOOL IsValidPathLength(LPCTSTR text) const;
    // TRUE when the path's extension equals the given one, ignoring case.
    BOOL HasExtension(const CString& path, const CString& extension) const;
    // The path with the text after its last dot replaced by the extension
    // when that dot follows the last separator and is not the last character;
    // else the path, a dot unless it ends with one, and the extension.
    CString ChangeExtension(const CString& path, const CString& extension) const;
    // Present TRUE appends a backslash unless the path ends with \ or /;
    // FALSE removes one final \ or /. An empty path is left alone.
    void SetTrailingSlash(CString& path, BOOL present) const;
    // The name alone for an empty folder, else folder + separator + name.
    CString CombinePath(const CString& folder, const CString& name) const;

#ifdef _WIN32
    // Entries matching "*.ext" (or "*.*") in the folder as the system lists
    // them, sub-folders and dot entries included; 0 when none or unsearchable.
    int CountFiles(const CString& folder, const CString& extension) const;
    // Full path of the first non-folder entry matching the pattern; empty when none.
    CString FindFirstMatchingFile(const CString& pattern) const;
    // TRUE when the drive's free space can be read (a medium is present).
    BOOL IsDriveReady(const CString& root) const;
    // Empties the array, then adds the root of every CD-ROM drive in drive order.
    void GetCDROMDrives(CStringArray& drives) const;
#endif
};
