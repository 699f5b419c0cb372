// The kit's folder chooser whose browse style is the shell's folder browser, starting at the
// initial folder.
#pragma once

#include "SECDirSelectDlg.h"

class CVxDirSelectDlg : public SECDirSelectDlg
{
public:
    CVxDirSelectDlg(UINT nStyle, LPCSTR lpszTitle = nullptr, LPCSTR lpszInitialDir = nullptr,
                    CWnd* pParentWnd = nullptr, DWORD dwFlags = 0)
        : SECDirSelectDlg(nStyle, lpszTitle, lpszInitialDir, pParentWnd, dwFlags)
    {
    }

protected:
    // The shell's folder browser with the title as its prompt; TRUE with the chosen folder, which
    // always ends with a backslash. FALSE when the user cancels, the start folder (the initial
    // folder, else the current one) cannot be parsed or the shell cannot be had.
    BOOL BrowseForFolder(CString& path) override;
};
