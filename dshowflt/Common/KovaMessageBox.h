// The message box every filter shows on a failure. In unattended runs (the environment
// variable KOVA_UNATTENDED is set, as the test harness does) it returns at once with the
// box's default button instead of waiting for a user.
#pragma once

#ifndef STRSAFE_NO_DEPRECATE
#define STRSAFE_NO_DEPRECATE
#endif
#include <windows.h>

int KovaMessageBox(HWND hwnd, LPCSTR text, LPCSTR caption, UINT type);
