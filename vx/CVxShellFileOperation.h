// Renames or deletes lists of files through the shell. By default silent,
// without confirmation or error boxes, and deleted files go to the recycle bin.
#pragma once

#include "CStringArray.h"

#include <shellapi.h>

class CVxShellFileOperation
{
public:
    static constexpr FILEOP_FLAGS kDefaultFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_ALLOWUNDO | FOF_NOERRORUI;

    explicit CVxShellFileOperation(HWND owner = nullptr);
    CVxShellFileOperation(const CVxShellFileOperation&) = delete;
    CVxShellFileOperation& operator=(const CVxShellFileOperation&) = delete;
    virtual ~CVxShellFileOperation();

    BOOL SetFlags(FILEOP_FLAGS flags);
    // Each FALSE (and the list unchanged) when memory runs out.
    BOOL AddSource(const CString& path);
    BOOL AddDestination(const CString& path);
    BOOL SetSources(const CStringArray& paths);

    // Renames the sources to the destinations, pair by pair; the shell's result (0 on success).
    int Rename();
    // Deletes the sources; the shell's result (0 on success).
    int Delete();
    BOOL AnyOperationsAborted() const { return m_operation.fAnyOperationsAborted; }

private:
    int Run(UINT function, const char* from, const char* to);

    SHFILEOPSTRUCTA m_operation;
    CStringArray m_sources;
    CStringArray m_destinations;
};
