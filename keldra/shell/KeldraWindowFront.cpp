#include "KeldraWindowFront.h"

#include <algorithm>

#include "CWnd.h"

void KeldraShowAtItsPlace(CWnd& window)
{
    const bool hidden = !window.IsWindowVisible();
    const bool iconic = window.IsIconic() != FALSE;
    if (!hidden && !iconic)
        return;
    // The normal place and whether a minimised window goes back maximised, as the window left.
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    const bool known = ::GetWindowPlacement(window.m_hWnd, &placement) != FALSE;
    if (hidden)
        window.ShowWindow(SW_SHOW);
    if (iconic)
        window.ShowWindow(SW_RESTORE);
    if (!known)
        return;
    const bool maximised =
        iconic ? (placement.flags & WPF_RESTORETOMAXIMIZED) != 0 : placement.showCmd == SW_SHOWMAXIMIZED;
    // A maximised window fills the screen wherever the system maximises it; a normal one is
    // given its own rectangle back (the window manager may still be placing it, so always).
    if (maximised || window.IsZoomed())
        return;
    placement.showCmd = SW_SHOWNORMAL;
    placement.flags = 0;
    ::SetWindowPlacement(window.m_hWnd, &placement);
}

void KeldraBringToFront(CWnd& window)
{
    if (!window.m_hWnd)
        return;
    KeldraShowAtItsPlace(window);
    ::SetForegroundWindow(window.m_hWnd);
}

void KeldraLetActivationArrive()
{
    const DWORD kQuietMs = 200;
    const DWORD kLimitMs = 1000;
    const DWORD start = ::GetTickCount();
    for (;;)
    {
        MSG message;
        ::PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
        const DWORD spent = ::GetTickCount() - start;
        if (spent >= kLimitMs)
            return;
        // Timers come all the time and say nothing of the system's answer.
        if (::MsgWaitForMultipleObjectsEx(0, nullptr, std::min(kQuietMs, kLimitMs - spent), QS_ALLINPUT & ~QS_TIMER,
                                          0) == WAIT_TIMEOUT)
            return;
    }
}
