// Path helpers built on the kit's file-system class. Built on the stack;
// holds no data.
#pragma once

#include "CStringArray.h"
#include "SECFileSystem.h"

class CWnd;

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

    // The common open (open TRUE) or save dialog, the program's file dialog of vx_ui (link it to
    // call these): explorer style, read-only box hidden, current folder kept, the file must exist
    // when opening; plus the extra OFN_ flags. The filter is the framework's "name|patterns|...|"
    // form; an empty extension, title or OK text is not set. On OK the path, its folder (with the
    // separator) and the filter index in use come back and the answer is TRUE; on cancel nothing
    // changes and the answer is FALSE.
    BOOL BrowseForFile(CWnd* pParent, CString& path, CString& folder, LPCTSTR filter, LPCTSTR defaultExtension,
                       int& filterIndex, BOOL open, DWORD extraFlags, LPCTSTR title, LPCTSTR okText) const;
    // The same with multiple selection: the chosen paths in the dialog's order. The folder becomes
    // the dialog's folder (no separator) when several were chosen, the one path's folder (with the
    // separator) when one was.
    BOOL BrowseForFiles(CWnd* pParent, CStringArray& paths, CString& folder, LPCTSTR filter, LPCTSTR defaultExtension,
                        int& filterIndex, BOOL open, DWORD extraFlags, LPCTSTR title, LPCTSTR okText) const;
#endif
};
