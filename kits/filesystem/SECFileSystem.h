// File-system helper: path text functions (backslash and slash both separate
// folders) and, on Windows, queries and changes of files and folders.
#pragma once

#include "CObject.h"
#include "CString.h"
#include "CTime.h"

class SECFileSystem : public CObject
{
public:
    // The text after the last dot of the file-name part, without the dot;
    // empty when the name has no dot or ends with one.
    CString GetExtension(const CString& path) const;
    // The text up to and including the last separator; empty without one.
    CString GetPath(const CString& path) const;
    // The text after the last separator; the whole text without one.
    CString GetFileName(const CString& path) const;

#ifdef _WIN32
    CString GetCurrentFolder() const;
    BOOL FileExists(const CString& path) const;
    BOOL FolderExists(const CString& path) const;
    // Creates the folder and any missing folder above it; TRUE when it exists afterwards.
    BOOL CreateFolder(const CString& path) const;
    BOOL RemoveFile(const CString& path) const;
    BOOL GetFileSize(const CString& path, ULONGLONG& size) const;
    BOOL GetFileModifyTime(const CString& path, CTime& time) const;
    BOOL GetFileCreateTime(const CString& path, CTime& time) const;
    BOOL GetFileAccessTime(const CString& path, CTime& time) const;
    // Free bytes available to the caller on the drive that holds the path.
    BOOL GetFreeDiskSpace(const CString& path, ULONGLONG& freeBytes) const;
#endif
};
