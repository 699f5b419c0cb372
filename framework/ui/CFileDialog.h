// The system's Explorer-style open and save dialog with the framework's hook: the object takes
// over the hook's child dialog, so its message map, child-template controls and the CDN_
// notifications (as the virtual operations below) work while the system's modal loop runs.
#pragma once

#include <string>

#include <windows.h>

#include <commdlg.h>

#include "CDialog.h"

class CFileDialog : public CDialog
{
public:
    // lpszFilter: "name|patterns|...|" pairs separated by '|'. dwSize: the structure size to hand
    // to the system (0: the full structure).
    explicit CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr, LPCSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr, DWORD dwSize = 0);

    OPENFILENAMEA m_ofn;

    // IDOK or IDCANCEL. An exception thrown while the dialog runs ends it and is thrown again here.
    INT_PTR DoModal() override;

    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    // While the dialog runs: the folder it shows.
    CString GetFolderPath() const;
    // The chosen paths of a multiple selection.
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& pos) const;

    // While the dialog runs: the text of one of its standard controls, or hiding it.
    void SetControlText(int nID, LPCSTR lpsz);
    void HideControl(int nID);

    BOOL OnInitDialog() override;

protected:
    virtual void OnInitDone();
    virtual void OnFileNameChange();
    virtual void OnFolderChange();
    virtual void OnTypeChange();
    // TRUE keeps the dialog open.
    virtual BOOL OnFileNameOK();

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    BOOL m_bOpenFileDialog;

private:
    static UINT_PTR CALLBACK HookProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
    static void EndRunningDialog(void* context);

    std::string m_filter;
    CString m_defExt;
    char m_fileName[MAX_PATH];
    char m_fileTitle[MAX_PATH];
};
