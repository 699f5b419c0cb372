// The window-placement store: a window's placement (show command, normal rectangle) kept in the
// profile, section "Settings", entry "Window Position", in a text format of our own.
#pragma once

#include <windows.h>

class CWnd;

class CXTWindowPos
{
public:
    CXTWindowPos() = default;

    BOOL SaveWindowPos(CWnd* pWnd) const;
    // The stored placement, when there is one that parses and puts the window on the desktop.
    BOOL LoadWindowPos(WINDOWPLACEMENT& placement) const;
    BOOL HasStoredPos() const;
    // Places the window as stored and shows it with the stored show command; without a sound
    // stored placement shows it with nDefaultShow. TRUE when a stored placement was used.
    BOOL RestoreWindowPos(CWnd* pWnd, int nDefaultShow = SW_SHOWMAXIMIZED) const;
};
