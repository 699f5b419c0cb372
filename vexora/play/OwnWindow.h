// The play control's own windows (the full-screen window, the picture repainter's helper window):
// each of a class of the module's that keeps the system's procedure, the window alone given the
// module's own, so that once it is let go nothing of the module stays behind in a window closed
// later by another thread.
#pragma once

#include <windows.h>

// Lets go of such a window, which another thread may own: its procedure becomes the system's
// default again, it is destroyed (from a thread that does not own it, closed) and forgotten, and
// its class is unregistered.
void LetGoOfOwnWindow(HWND& window, const wchar_t* className);
