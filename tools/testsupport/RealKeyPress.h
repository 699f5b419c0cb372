// A key pressed on a window's control as a user presses it: the window made the foreground window,
// the control given the keyboard focus, the key's down and up sent as the keyboard sends them, each
// taken and handled by the window's thread, with whatever that posted to itself meanwhile (a
// notice of what the key did), before the next goes. A user's key stays down far longer than its
// handling takes: a control that acts on the key's down and again on its up meets the up after
// the down's notices, as it does here, however fast or slow the machine.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>

#include "MessageWatch.h"

class RealKeyPress
{
public:
    // Watches the calling thread, the one the window runs on: made before the window takes keys.
    RealKeyPress();
    RealKeyPress(const RealKeyPress&) = delete;
    RealKeyPress& operator=(const RealKeyPress&) = delete;

    // From another thread: `control`, a child of the top-level `window`, gets the keyboard focus as
    // the dialog's Tab gives it, then the key is pressed there. "" once the window's thread has
    // handled the key's down and up, else the step that did not come within `timeoutMs`.
    std::string Press(HWND window, HWND control, WORD key, DWORD timeoutMs);

private:
    // Waits until the window's thread has taken one more of the message `counted`, then until it
    // has handled it and what it posted to itself meanwhile.
    bool Handled(HWND window, const std::atomic<int>& counted, int before, DWORD timeoutMs);

    const UINT m_marker;
    std::atomic<int> m_downs{0};
    std::atomic<int> m_ups{0};
    std::atomic<int> m_markers{0};
    MessageWatch m_watch;
};
