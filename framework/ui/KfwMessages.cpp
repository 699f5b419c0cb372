#include "KfwMessages.h"

const UINT WM_IDLEUPDATECMDUI = ::RegisterWindowMessageA("KfwIdleUpdateCmdUI");
const UINT WM_KICKIDLE = ::RegisterWindowMessageA("KfwKickIdle");
