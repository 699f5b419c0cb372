// The invisible top-level windows of the program that exist only to receive system messages:
// a class of the framework's window procedure, a 1 x 1 WS_POPUP window (never shown) with
// WS_EX_APPWINDOW, kept at the bottom of the z-order.
#pragma once

#include "CWnd.h"

BOOL CreateHiddenWindow(CWnd& window, LPCSTR className);
