// The platform's message box, at least as wide as its title needs. The platform sizes a box by
// its text and buttons alone, so a short text ("Disk full.") makes a box narrower than its
// caption, and a window manager that draws the title bar in its own font and with its own buttons
// shows the title cut ("Ko...ft") or not at all. A box narrower than its title is widened before
// it shows, kept where the platform centred it, its content centred in it.
#pragma once

#include <windows.h>

namespace kfw {

int MessageBoxWithWholeTitle(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

} // namespace kfw
