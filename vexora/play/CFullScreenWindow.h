// The play control's own window over the whole screen, which the picture moves into during
// full-screen playback. It is black where the picture does not cover it, and it is created on
// the thread that switches full screen on and destroyed when it is switched off. Its class
// uses the system's default window procedure, so nothing of the module stays behind in it.
#pragma once

#include <windows.h>

class CFullScreenWindow
{
public:
    CFullScreenWindow() = default;
    ~CFullScreenWindow();
    CFullScreenWindow(const CFullScreenWindow&) = delete;
    CFullScreenWindow& operator=(const CFullScreenWindow&) = delete;

    HRESULT Show();
    void Hide();
    bool IsShown() const { return m_window != NULL; }
    HWND Window() const { return m_window; }

private:
    HWND m_window = NULL;
};
