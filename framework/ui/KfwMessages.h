// Messages of the framework itself, registered at start-up.
#pragma once

#include <windows.h>

// Sent at idle time to the main window and its descendants (wParam TRUE: disable commands that
// have no handler) so that bars and dialogs update their command states.
extern const UINT WM_IDLEUPDATECMDUI;
// Sent to a modal dialog or sheet while its loop is idle (lParam: the idle count).
extern const UINT WM_KICKIDLE;
