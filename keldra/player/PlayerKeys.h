// The keyboard of the player and the audio replacer: their accelerators for a key that reached
// the dialog itself, and what full screen asks of a key.
#pragma once

#include <windows.h>

#include "VexoraCapture.h"

// TRUE while Ctrl, Shift or Alt is down: such a key belongs to an accelerator, not to leaving
// full screen.
BOOL IsModifierKeyHeld();
// Runs the accelerators (none: nothing) on a key message sent to the dialog; TRUE when one took it.
BOOL TranslatePlayerKey(HWND dialog, HACCEL accelerators, UINT message, WPARAM key, LPARAM flags);
// TRUE while the control shows its picture on the whole screen; FALSE when it cannot say.
BOOL IsPlayerFullScreen(IVexoraPlayControl* control);
