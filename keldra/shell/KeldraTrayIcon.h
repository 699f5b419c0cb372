// The program's notification-area icon as the main window and the wizard both show it: nine
// states (idle; continuous, time-delay and manual capture, each with its blink picture; the
// drawing pad; paused) with empty tips, state 0 selected, shown only when the settings ask for it.
#pragma once

#include "CKeldraAppSettingsModel.h"
#include "SECTrayIcon.h"

class CWnd;

BOOL CreateKeldraTrayIcon(SECTrayIcon& icon, CWnd* owner, UINT id, UINT callbackMessage,
                          const CKeldraAppSettingsModel* settings);

// The icon's menu (the first pop-up of the menu resource) at the cursor, for a right click on
// the icon; the owner gets its commands. The owner comes to the foreground around the menu, so
// that a click elsewhere closes it.
void ShowKeldraTrayMenu(HWND owner, UINT menuId);
