// Requests to the session display's window manager, made as its title bar's buttons and its list
// of windows make them, for a test program whose windows it manages (tools/wine/wine-run-managed);
// the session's windows are unmanaged otherwise.
#pragma once

#include <windows.h>

#include <string>

// Whether this program's windows are under the display's window manager: its runner gives the
// program's file name the platform's setting for managed windows.
bool UnderWindowManager();

// Asks the window manager to minimise (iconify) the top-level window, as a click on its title
// bar's button does, and waits until the manager has taken the window off the display; false when
// the request cannot be made or the manager has not done it within the time given. The platform
// minimises the window (IsIconic) when the manager tells it.
bool IconifyThroughWindowManager(HWND window, DWORD timeoutMs);
// Asks the window manager to bring the window back and activate it, as a click in its list of
// windows does, and waits until the manager shows it again; false as above.
bool ActivateThroughWindowManager(HWND window, DWORD timeoutMs);

// The top-level window minimised and restored as a user does it: through the window manager's
// title bar and list of windows where the program's windows have one, each step waited for until
// the manager has done it and the window follows, the window left minimised a moment between; else
// through the window's system menu (its system commands). "" once the window is back, else the
// step the window did not follow.
std::string MinimiseAndRestore(HWND window, DWORD timeoutMs);
