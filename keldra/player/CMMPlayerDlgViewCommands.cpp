// The View menu's fitting commands (Fit Player To Video, Maintain Aspect Ratio, Stretch) and
// the way layout steps report a failure.
#include "CCmdUI.h"
#include "CMMPlayerDlg.h"
#include "CVxException.h"
#include "PlayerMessageBox.h"
#include "PlayerVideoLayout.h"

// Only stores the two options. A caller that wants the picture to change has to run
// ApplyFitVideoToPlayer afterwards, as the menu commands do.
void CMMPlayerDlg::SetFitVideoToPlayer(BOOL fit, BOOL maintainAspect)
{
    m_fitVideoToPlayer = fit;
    m_maintainAspect = maintainAspect;
}

void CMMPlayerDlg::OnFitPlayerToVideo()
{
    // The option is switched before the layout step runs, so it stays switched even if that step
    // fails and shows a message.
    m_fitPlayerToVideo = !m_fitPlayerToVideo;
    ShowingFailures(&CMMPlayerDlg::ApplyFitPlayerToVideo);
}

void CMMPlayerDlg::OnUpdateFitPlayerToVideo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_fitPlayerToVideo ? 1 : 0);
}

void CMMPlayerDlg::OnMaintainAspect()
{
    // All three options go in, but only the two about fitting the video are taken back;
    // m_fitPlayerToVideo is not changed here.
    const PlayerFitOptions options = ToggleMaintainAspect({m_fitPlayerToVideo, m_fitVideoToPlayer, m_maintainAspect});
    SetFitVideoToPlayer(options.fitVideoToPlayer, options.maintainAspect);
    ShowingFailures(&CMMPlayerDlg::ApplyFitVideoToPlayer);
}

void CMMPlayerDlg::OnUpdateMaintainAspect(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    // This check and the one for Stretch exclude each other, and both are clear while the video is
    // not fitted to the player.
    pCmdUI->SetCheck(m_fitVideoToPlayer && m_maintainAspect ? 1 : 0);
}

void CMMPlayerDlg::OnStretch()
{
    const PlayerFitOptions options = ToggleStretch({m_fitPlayerToVideo, m_fitVideoToPlayer, m_maintainAspect});
    SetFitVideoToPlayer(options.fitVideoToPlayer, options.maintainAspect);
    ShowingFailures(&CMMPlayerDlg::ApplyFitVideoToPlayer);
}

void CMMPlayerDlg::OnUpdateStretch(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_fitVideoToPlayer && !m_maintainAspect ? 1 : 0);
}

// Runs a layout step that takes no arguments and turns a CVxException into a message box. Other
// exception types pass through.
void CMMPlayerDlg::ShowingFailures(void (CMMPlayerDlg::*step)())
{
    try
    {
        (this->*step)();
    }
    catch (const CVxException& error)
    {
        PlayerMessageBox(m_hWnd, error.GetText());
    }
}
