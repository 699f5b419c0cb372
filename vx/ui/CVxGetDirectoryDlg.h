// A folder chooser on the Explorer-style open dialog with the child template 4200: the file-name
// field is hidden, and the folder the dialog shows is the answer, shown on a "Selected Folder:"
// line.
#pragma once

#include "CFileDialog.h"

class CVxGetDirectoryDlg : public CFileDialog
{
public:
    explicit CVxGetDirectoryDlg(BOOL bOpenFileDialog = TRUE, LPCSTR lpszDefExt = nullptr, LPCSTR lpszFileName = nullptr,
                                DWORD dwFlags = OFN_HIDEREADONLY, LPCSTR lpszFilter = nullptr,
                                CWnd* pParentWnd = nullptr);

    // Runs the chooser from the folder in path: 1 with the chosen folder copied into path, else
    // 0 (a null path, cancel, or a folder of size characters or more; path is then unchanged).
    // filter: the system's form (NUL-separated pairs, two NULs at the end) or null, which hides
    // the file types; filterIndex, when given, is the type to start with and receives the one in
    // use.
    int GetDirectory(HWND owner, char* path, unsigned size, const char* filter, int* filterIndex, const char* title);

    BOOL OnInitDialog() override;

protected:
    void OnInitDone() override;
    void OnFileNameChange() override;
    void OnFolderChange() override;
    BOOL OnFileNameOK() override;

private:
    // Takes the dialog's folder, shows it and lets the dialog take OK without a file.
    void TakeShownFolder();
    void ArrangeWithoutFileTypes();

    CString m_selectedFolder;
    BOOL m_hasFilter = FALSE;
};
