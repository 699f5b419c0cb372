// The program's notification-area icon as the main window and the wizard both show it: nine
// states (idle; continuous, time-delay and manual capture, each with its blink picture; the
// drawing pad; paused) with empty tips, state 0 selected, shown only when the settings ask for it.
#pragma once

#include "CKeldraAppSettingsModel.h"
#include "CKeldraSourceModel.h"
#include "CString.h"
#include "SECTrayIcon.h"

class CWnd;

BOOL CreateKeldraTrayIcon(SECTrayIcon& icon, CWnd* owner, UINT id, UINT callbackMessage,
                          const CKeldraAppSettingsModel* settings);

// The icon's menu (the first pop-up of the menu resource) at the cursor, for a right click on
// the icon; the owner gets its commands. The owner comes to the foreground around the menu, so
// that a click elsewhere closes it.
void ShowKeldraTrayMenu(HWND owner, UINT menuId);

// The picture of a status mode (idle, capturing, paused); while capturing, the capture mode of
// the source model chooses it (a window without a source model keeps the current picture).
void ShowKeldraTrayState(SECTrayIcon& icon, int statusMode, CKeldraSourceModel* source);

// The tip's words, each window's own: the product's name and the word of each status mode.
struct KeldraTrayTexts
{
    CString appName;
    CString modes[3];
};

// The icon's mouse messages as the owner answers them: a move sets the tip to the product's name
// followed by the status mode's word (another mode leaves the tip), a double click brings the
// owner to the front and a right click pops up the menu.
void AnswerKeldraTrayNotify(SECTrayIcon& icon, CWnd& owner, UINT menuId, UINT mouseMessage, int statusMode,
                            const KeldraTrayTexts& texts);
