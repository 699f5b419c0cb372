// The program's notification-area icon as the main window and the wizard both show it: nine
// states (idle; continuous, time-delay and manual capture, each with its blink picture; the
// drawing pad; paused) with empty tips, state 0 selected, shown only when the settings ask for it.
#pragma once

#include "CKeldraAppSettingsModel.h"
#include "SECTrayIcon.h"

class CWnd;

BOOL CreateKeldraTrayIcon(SECTrayIcon& icon, CWnd* owner, UINT id, UINT callbackMessage,
                          const CKeldraAppSettingsModel* settings);
