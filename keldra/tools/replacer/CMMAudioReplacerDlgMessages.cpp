// The replacer's registered messages, registered once when the program starts.
#include "CMMAudioReplacerDlg.h"

const UINT CMMAudioReplacerDlg::s_notificationMessage =
    ::RegisterWindowMessageA("MM_RWM_MMAUDIOREPLACERDLG_AUDIOREPLACERNOTIFICATION");
const UINT CMMAudioReplacerDlg::s_captureNotificationMessage =
    ::RegisterWindowMessageA("MM_RWM_MMAUDIOREPLACERDLG_AUDIOREPLACERCAPTURENOTIFICATION");
