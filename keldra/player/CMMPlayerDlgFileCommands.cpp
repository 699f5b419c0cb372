// The player's Playback > Play DVD or VCD command and its disc probe, and the File commands
// that are always enabled.
#include "CCmdUI.h"
#include "CMMPlayerDlg.h"
#include "CVxFileUtility.h"
#include "CWaitCursor.h"
#include "CWinApp.h"
#include "PlayerTexts.h"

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
        AfxMessageBox(PlayerText(PlayerTextCannotPlayDisc));
    else
        SetFileName(disc, TRUE);
}

void CMMPlayerDlg::OnUpdatePlayDisc(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!FindDisc().IsEmpty());
}
