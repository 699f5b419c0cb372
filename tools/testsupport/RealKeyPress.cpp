#include "RealKeyPress.h"

#include <string>

#include "WaitUntil.h"

namespace {

bool SendKey(WORD key, bool up)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return SendInput(1, &input, sizeof(input)) == 1;
}

// The thread's window with the keyboard focus.
HWND FocusOf(HWND window)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndFocus : nullptr;
}

} // namespace

RealKeyPress::RealKeyPress()
    : m_marker(RegisterWindowMessageA("KovaTestRealKeyPressMarker")),
      m_watch(MessageWatch::Taken, [this](const MSG& m) {
          if (m.message == WM_KEYDOWN)
              ++m_downs;
          else if (m.message == WM_KEYUP)
              ++m_ups;
          else if (m.message == m_marker)
              ++m_markers;
      })
{
}

bool RealKeyPress::Handled(HWND window, const std::atomic<int>& counted, int before, DWORD timeoutMs)
{
    if (!WaitUntil([&] { return counted > before; }, timeoutMs))
        return false;
    // A message sent from another thread is handled only once the window's thread asks for its
    // messages again: when it has handled the key. A message posted after that comes behind
    // whatever the key's handling posted.
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &answer))
        return false;
    const int markers = m_markers;
    return PostMessageA(window, m_marker, 0, 0) && WaitUntil([&] { return m_markers > markers; }, timeoutMs);
}

std::string RealKeyPress::Press(HWND window, HWND control, WORD key, DWORD timeoutMs)
{
    if (!m_watch.Hooked())
        return "the window's thread cannot be watched";
    SetForegroundWindow(window);
    PostMessageA(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    if (!WaitUntil([&] { return GetForegroundWindow() == window && FocusOf(window) == control; }, timeoutMs))
        return IsWindowEnabled(control) ? "the control did not get the keyboard"
                                        : "the control did not get the keyboard: it is disabled";
    const int downs = m_downs;
    if (!SendKey(key, false) || !Handled(window, m_downs, downs, timeoutMs))
        return "the key's down was not handled";
    const int ups = m_ups;
    if (!SendKey(key, true) || !Handled(window, m_ups, ups, timeoutMs))
        return "the key's up was not handled";
    return std::string();
}
