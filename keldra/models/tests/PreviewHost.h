// A top-level window beside the recorded region hosting the preview, as the program's main
// window does; the source model's preview window while it lives.
#pragma once

#include <windows.h>

class PreviewHost
{
public:
    PreviewHost();
    ~PreviewHost();
    PreviewHost(const PreviewHost&) = delete;
    PreviewHost& operator=(const PreviewHost&) = delete;

    HWND Window() const { return m_window; }
    // Whether the host shows the animation and, later, five steps on: a live preview.
    bool ShowsTheAnimationMoving() const;

private:
    HWND m_window;
};
