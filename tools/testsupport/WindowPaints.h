// Counts the paints (WM_PAINT) that the calling thread's windows chosen by a test are sent, for
// the holder's lifetime: a window painted again at once, as RedrawWindow does it, is sent its
// paint. Made on the thread that runs the windows (a dialog's, before it runs); read from any.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>

#include "MessageWatch.h"

class WindowPaints
{
public:
    explicit WindowPaints(std::function<bool(HWND)> which);
    int Count() const { return m_count; }

private:
    const std::function<bool(HWND)> m_which;
    std::atomic<int> m_count{0};
    MessageWatch m_watch;
};
