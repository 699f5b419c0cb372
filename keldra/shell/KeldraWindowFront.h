// Bringing the main window or the wizard back to the user: shown when hidden, restored when
// minimised, at the place it had, made the foreground window. A window not yet created is left
// alone.
#pragma once

class CWnd;

void KeldraBringToFront(CWnd& window);
// Shown when hidden and restored when minimised, at the place and in the state (normal or
// maximised) it had before it went: a window manager places a window it maps again anew.
void KeldraShowAtItsPlace(CWnd& window);
