// Bringing the main window or the wizard back to the user: shown when hidden, restored when
// minimised, at the place it had, made the foreground window. A window not yet created is left
// alone.
#pragma once

class CWnd;

void KeldraBringToFront(CWnd& window);
// Shown when hidden and restored when minimised, at the place and in the state (normal or
// maximised) it had before it went: a window manager places a window it maps again anew.
void KeldraShowAtItsPlace(CWnd& window);
// Lets the activation of a window just brought to the front arrive before a modal window opens
// over it: under a window manager the system hands it over later, and a window that is disabled
// by then refuses it, leaving the keyboard with whatever window the manager focused meanwhile.
// Runs sent messages until the thread's queue has been quiet for a moment (at most a second),
// taking no posted message off it.
void KeldraLetActivationArrive();
