// The play control's own window over the whole screen, which the picture moves into during
// full-screen playback. It is black where the picture does not cover it, and it is created on
// the thread that switches full screen on and destroyed when it is switched off. The clicks and
// keys it gets belong to the caller, as they would in the caller's video window: they are posted
// to that window (the drain). Whenever the window is let go its procedure becomes the system's
// default again, so nothing of the module stays behind in a window closed later.
#pragma once

#include <windows.h>

class CFullScreenWindow
{
public:
    CFullScreenWindow() = default;
    ~CFullScreenWindow();
    CFullScreenWindow(const CFullScreenWindow&) = delete;
    CFullScreenWindow& operator=(const CFullScreenWindow&) = delete;

    // `drain` takes the window's mouse buttons and keys (none: they are dropped).
    HRESULT Show(HWND drain);
    void Hide();
    bool IsShown() const { return m_window != NULL; }
    HWND Window() const { return m_window; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_window = NULL;
};
