// The player's message boxes: caption "Kova Multimedia Player", owned by the given window. As
// the application's box does, an OK-only box answers IDOK at once in an unattended run
// (KOVA_UNATTENDED=1), so no such run waits on a person. Dialogs built like the player (the audio
// replacer) show theirs the same way under a caption of their own.
#pragma once

#include <windows.h>

int PlayerMessageBox(HWND owner, const char* text, UINT type = MB_OK);
int CaptionedPlayerMessageBox(HWND owner, const char* text, const char* caption, UINT type = MB_OK);
