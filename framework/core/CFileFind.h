// Enumerates the directory entries that match a wildcard pattern.
#pragma once

#include "CObject.h"
#include "CString.h"
#include "CTime.h"

class CFileFind : public CObject
{
public:
    CFileFind() = default;
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;
    ~CFileFind() override;

    // Starts a search (the pattern "*.*" when null); TRUE when an entry exists.
    // Call FindNextFile to move to each entry, the first one included.
    BOOL FindFile(LPCTSTR pattern = nullptr);
    // Moves to the next entry; FALSE when this is the last one (the entry it
    // moved to is still valid then).
    BOOL FindNextFile();
    void Close();

    CString GetFileName() const;
    CString GetFilePath() const;
    CString GetRoot() const { return m_root; }
    BOOL IsDirectory() const;
    BOOL IsDots() const;
    ULONGLONG GetLength() const;
    // The entry's last write time, as CFile::GetStatus gives it for the same file; FALSE before
    // the first FindNextFile.
    BOOL GetLastWriteTime(CTime& time) const;

private:
    HANDLE m_find = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAA m_next = {};
    WIN32_FIND_DATAA m_current = {};
    bool m_hasNext = false;
    bool m_hasCurrent = false;
    CString m_root;
};
