// Has a picture's window painted again by the thread that owns it, at the request of any other
// thread, which never waits for it: a message-only window of the control's own, made on the
// window's thread, takes a posted request and repaints the window and its children there at once,
// as that thread paints its own windows. What the platform's renderer draws from its streaming
// thread reaches the screen once the window is painted so; an invalidation alone, made from
// another thread, was seen to leave it black. Whenever the helper window is let go its procedure
// becomes the system's default again, so nothing of the module stays behind in a window closed
// later.
#pragma once

#include <windows.h>

class CPictureRepainter
{
public:
    CPictureRepainter() = default;
    ~CPictureRepainter();
    CPictureRepainter(const CPictureRepainter&) = delete;
    CPictureRepainter& operator=(const CPictureRepainter&) = delete;

    // Made on the thread of the windows it is to repaint, when it has no helper window yet.
    void Prepare();
    // From any thread: the window and its children are painted again on the helper's thread
    // (nothing without a helper window).
    void Repaint(HWND window);
    void LetGo();

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_window = NULL;
};
