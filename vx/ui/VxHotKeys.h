// Global hot keys of a window: a key chosen in a hot-key control registered on a window, with the
// program's own texts for keys the system reserves or another program holds, and a key's text.
#pragma once

#include <windows.h>

#include "CString.h"

// The hot-key control's modifier flags (HOTKEYF_*) as RegisterHotKey takes them (MOD_*).
UINT HotKeyModifiersToRegister(UINT hotKeyModifiers);

// 3 the key is free, 1 reserved (F12, whatever the modifiers), 0 already registered by someone.
int ProbeHotKey(UINT virtualKey, UINT registerModifiers);

// Registers the key on the window (on the thread when null). 0 and nothing registered when key
// and modifiers are both 0; nonzero on success. A reserved or taken key throws CVxException with
// the program's text.
BOOL RegisterHotKeyChecked(HWND hWnd, int id, UINT virtualKey, UINT hotKeyModifiers);

BOOL UnregisterWndHotKey(HWND hWnd, int id);

// "Ctrl+Shift+F9" with the system's key names; empty when key and modifiers are both 0.
CString GetHotKeyText(UINT virtualKey, UINT hotKeyModifiers);
