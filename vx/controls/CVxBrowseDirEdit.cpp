/*
 * Lets the user pick a folder in one of three dialogs, chosen by the browse style, and writes the
 * result into the edit. The text of the edit supplies the starting folder, and cancelling leaves
 * that text unchanged.
 */
#include "CVxBrowseDirEdit.h"

#include "CVxDirSelectDlg.h"
#include "CVxGetDirectoryDlg.h"
#include "VxCurrentDirectoryKeeper.h"
#include "VxFileFunctions.h"

void CVxBrowseDirEdit::SetBrowseStyle(int nStyle)
{
    if (nStyle >= 0 && nStyle <= 2)
        m_nBrowseStyle = nStyle;
}

void CVxBrowseDirEdit::OnBrowse()
{
    // Declared first so that it is destroyed last, after the dialogs below.
    VxCurrentDirectoryKeeper keeper;
    CString start;
    GetWindowText(start);
    if (!DirectoryExists(start))
        start.Empty();
    CWnd* parent = GetParent();
    LPCSTR title = m_strTitle.IsEmpty() ? nullptr : static_cast<LPCSTR>(m_strTitle);
    if (m_nBrowseStyle == 2)
    {
        CVxGetDirectoryDlg dialog(TRUE, nullptr, nullptr,
                                  OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_EXPLORER, nullptr,
                                  parent);
        char path[MAX_PATH] = "";
        // The buffer carries the starting folder in and the chosen one out; only a result of 1
        // counts as a choice.
        lstrcpynA(path, start, MAX_PATH);
        if (dialog.GetDirectory(parent ? parent->m_hWnd : nullptr, path, MAX_PATH, nullptr, nullptr, title) == 1)
            SetWindowText(path);
        return;
    }
    UINT style = m_nBrowseStyle == 0 ? SECDirSelectDlg::styleFileDialog : SECDirSelectDlg::styleBrowseForFolder;
    CVxDirSelectDlg dialog(style, title, start.IsEmpty() ? nullptr : static_cast<LPCSTR>(start), parent);
    if (dialog.DoModal() == IDOK)
        SetWindowText(dialog.GetPathName());
}
