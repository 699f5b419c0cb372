// A folder chooser in two styles: the kit's own folder dialog built on the Explorer-style open
// dialog (the user opens the folder and presses OK), or a folder browser that a derived class
// supplies through BrowseForFolder. Either way the chosen folder is the file dialog's result
// (GetPathName) after IDOK.
#pragma once

#include "CFileDialog.h"

class SECDirSelectDlg : public CFileDialog
{
public:
    enum
    {
        // The kit's own folder dialog.
        styleFileDialog = 1,
        // BrowseForFolder of the derived class.
        styleBrowseForFolder = 2
    };

    // dwFlags: OFN_ flags added to the file dialog's.
    SECDirSelectDlg(UINT nStyle, LPCSTR lpszTitle = nullptr, LPCSTR lpszInitialDir = nullptr,
                    CWnd* pParentWnd = nullptr, DWORD dwFlags = 0);

    // IDOK with the folder chosen, else IDCANCEL.
    INT_PTR DoModal() override;

    const CString& GetTitle() const { return m_title; }
    const CString& GetInitialDir() const { return m_initialDir; }

protected:
    // The folder browser of the browse style: TRUE with the chosen folder. The kit has none of
    // its own and answers FALSE.
    virtual BOOL BrowseForFolder(CString& path);

    void OnInitDone() override;
    void OnFolderChange() override;
    BOOL OnFileNameOK() override;

private:
    // The folder shown, and a stand-in file name so that the dialog takes OK without a file.
    void TakeShownFolder();
    // The text of the file-name field as a path; empty when there is none.
    CString TypedPath() const;

    UINT m_style;
    CString m_title;
    CString m_initialDir;
    CString m_chosen;
};
