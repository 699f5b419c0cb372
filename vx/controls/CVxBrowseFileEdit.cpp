#include "CVxBrowseFileEdit.h"

#include "CVxFileDialog.h"
#include "VxCurrentDirectoryKeeper.h"
#include "VxFileFunctions.h"

void CVxBrowseFileEdit::OnBrowse()
{
    // The dialog starts inside a named folder through its initial folder, never by moving the
    // process's current directory; and whatever the dialog does to it is undone.
    VxCurrentDirectoryKeeper keeper;
    CString start = m_strInitialFile;
    if (start.IsEmpty())
        GetWindowText(start);
    CString folder;
    if (!start.IsEmpty())
    {
        CString probe = start;
        if (DirectoryExists(probe))
        {
            folder = probe;
            start.Empty();
        }
    }
    CVxFileDialog dialog(m_bOpenDialog, m_strDefExt.IsEmpty() ? nullptr : static_cast<LPCSTR>(m_strDefExt),
                         start.IsEmpty() ? nullptr : static_cast<LPCSTR>(start), m_dwFlags | OFN_EXPLORER,
                         m_strFilter.IsEmpty() ? nullptr : static_cast<LPCSTR>(m_strFilter), this);
    if (!folder.IsEmpty())
        dialog.m_ofn.lpstrInitialDir = folder;
    if (!m_strTitle.IsEmpty())
        dialog.m_ofn.lpstrTitle = m_strTitle;
    dialog.SetOkButtonText(GetOkButtonText());
    if (dialog.DoModal() == IDOK)
        SetWindowText(dialog.GetPathName());
}
