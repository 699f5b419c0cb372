// The player's registered messages, registered once when the program starts.
#include "CMMPlayerDlg.h"

const UINT CMMPlayerDlg::s_notificationMessage = ::RegisterWindowMessageA("MM_RWM_MMPLAYERDLG_PLAYERNOTIFICATION");
const UINT CMMPlayerDlg::s_startPlaybackMessage = ::RegisterWindowMessageA("MM_RWM_MMPLAYERDLG_STARTPLAYBACK");
const UINT CMMPlayerDlg::s_previewWindowPosChangingMessage =
    ::RegisterWindowMessageA("MM_RWM_MMPLAYERPREVIEWWND_WINDOWPOSCHANGING");
