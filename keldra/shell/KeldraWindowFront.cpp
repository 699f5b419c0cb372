#include "KeldraWindowFront.h"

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
