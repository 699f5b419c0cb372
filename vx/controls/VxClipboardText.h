// The clipboard's text.
#pragma once

#include <windows.h>

#include "CString.h"

// The CF_TEXT of the clipboard, copied while it is open; FALSE when the clipboard cannot be
// opened or holds no text.
BOOL VxGetClipboardText(HWND hOwner, CString& text);
// Puts text on the clipboard as CF_TEXT (tests and copy operations).
BOOL VxSetClipboardText(HWND hOwner, const char* text);
