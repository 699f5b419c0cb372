// A browse edit for a file path: keeps the file dialog's title (the base's), filter, initial
// file name, default extension and flags for the browse operation of a derived class.
#pragma once

#include "SECBrowseEditBase.h"

#include <commdlg.h>

class SECBrowseFileEdit : public SECBrowseEditBase
{
public:
    SECBrowseFileEdit() = default;

    void SetFileFilter(LPCSTR lpszFilter) { m_strFilter = lpszFilter ? lpszFilter : ""; }
    void SetInitialFileName(LPCSTR lpszName) { m_strInitialFile = lpszName ? lpszName : ""; }
    void SetDefaultExtension(LPCSTR lpszExt) { m_strDefExt = lpszExt ? lpszExt : ""; }
    void SetFileFlags(DWORD dwFlags) { m_dwFlags = dwFlags; }
    DWORD GetFileFlags() const { return m_dwFlags; }

protected:
    CString m_strFilter;
    CString m_strInitialFile;
    CString m_strDefExt;
    DWORD m_dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
};
