// The player's File > Open commands, Playback > Play DVD or VCD with its disc probe, and the
// File commands that are always enabled.
#include "CCmdUI.h"
#include "CFileDialog.h"
#include "CMMPlayerDlg.h"
#include "CMMPlayerOpenURLDlg.h"
#include "CVxExceptionKinds.h"
#include "CVxFileUtility.h"
#include "CWaitCursor.h"
#include "CWinApp.h"
#include "PlayerTexts.h"

namespace {

const char kCannotPlayFile[] = "Can't play file";

// A text for the file dialog, or null where the dialog should use its own default.
const char* OrNull(const CString& text)
{
    return text.IsEmpty() ? nullptr : static_cast<const char*>(text);
}

} // namespace

void CMMPlayerDlg::OnUpdateAlwaysEnabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

CString CMMPlayerDlg::FindDisc() const
{
    const CVxFileUtility files;
    const char* const patterns[] = {"VIDEO_TS\\VIDEO_TS.IFO", "MPEGAV\\*.dat"};
    for (INT_PTR i = 0; i < m_cdromDrives.GetSize(); ++i)
    {
        const CString root = m_cdromDrives[i];
        if (!files.IsDriveReady(root))
            continue;
        for (const char* pattern : patterns)
        {
            const CString found = files.FindFirstMatchingFile(files.CombinePath(root, pattern));
            if (!found.IsEmpty())
                return found;
        }
    }
    return CString();
}

void CMMPlayerDlg::OnPlayDisc()
{
    CWaitCursor wait;
    const CString disc = FindDisc();
    if (disc.IsEmpty())
        AfxMessageBox(Text(PlayerTextCannotPlayDisc));
    else
        OpenOrSayCannotPlay(disc);
}

void CMMPlayerDlg::OnUpdatePlayDisc(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!FindDisc().IsEmpty());
}

void CMMPlayerDlg::OnOpenFile()
{
    const CVxFileUtility files;
    const CString folder = files.GetPath(m_fileName);
    const CString extension = files.GetExtension(m_fileName);
    const CString filter = m_openFileFilter.IsEmpty() ? Text(PlayerTextOpenFilter) : m_openFileFilter;
    CFileDialog dialog(TRUE, OrNull(extension), OrNull(m_fileName), OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, filter,
                       this);
    dialog.m_ofn.lpstrInitialDir = OrNull(folder);
    if (dialog.DoModal() != IDOK)
        return;
    OpenOrSayCannotPlay(dialog.GetPathName());
}

void CMMPlayerDlg::OpenOrSayCannotPlay(const CString& name)
{
    try
    {
        SetFileName(name, TRUE);
    }
    catch (const CVxInvalidArgumentException&)
    {
        AfxMessageBox(kCannotPlayFile);
    }
}

void CMMPlayerDlg::OnOpenURL()
{
    CString url;
    CMMPlayerOpenURLDlg dialog(this, m_build);
    dialog.SetResultString(&url);
    if (dialog.DoModal() != IDOK || url.IsEmpty())
        return;
    try
    {
        SetFileName(url, TRUE);
    }
    catch (const CVxInvalidArgumentException&)
    {
        // The open has emptied the name; the player stays with nothing loaded.
    }
}
