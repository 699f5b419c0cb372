// The player's registered messages.
#include "CMMPlayerDlg.h"

UINT CMMPlayerDlg::s_notificationMessage = 0;
UINT CMMPlayerDlg::s_startPlaybackMessage = 0;
UINT CMMPlayerDlg::s_previewWindowPosChangingMessage = 0;

void CMMPlayerDlg::RegisterMessages(MMPlayerBuild build)
{
    s_notificationMessage = ::RegisterWindowMessageA("MM_RWM_MMPLAYERDLG_PLAYERNOTIFICATION");
    // The library's medium runs as soon as it opens and its video window moves as it is asked.
    if (build == MMPlayerBuild::Library)
        return;
    s_startPlaybackMessage = ::RegisterWindowMessageA("MM_RWM_MMPLAYERDLG_STARTPLAYBACK");
    s_previewWindowPosChangingMessage = ::RegisterWindowMessageA("MM_RWM_MMPLAYERPREVIEWWND_WINDOWPOSCHANGING");
}
