#include "KeyboardHolder.h"

#include <string>

#include "WaitUntil.h"

namespace {

const char kHolderClass[] = "KeldraTestKeyboardHolder";
// Asks the holder's thread to make its window the foreground window.
const UINT kTakeKeyboard = WM_APP + 1;

LRESULT CALLBACK HolderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kTakeKeyboard)
    {
        ::SetForegroundWindow(window);
        return 0;
    }
    if (message == WM_DESTROY)
        ::PostQuitMessage(0);
    return ::DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

KeyboardHolder::KeyboardHolder()
{
    m_ready = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    m_thread = ::CreateThread(nullptr, 0, &KeyboardHolder::Run, this, 0, &m_threadId);
    if (m_thread)
        ::WaitForSingleObject(m_ready, INFINITE);
}

KeyboardHolder::~KeyboardHolder()
{
    if (m_thread)
    {
        if (m_window)
            ::PostMessageA(m_window, WM_CLOSE, 0, 0);
        else
            ::PostThreadMessageA(m_threadId, WM_QUIT, 0, 0);
        ::WaitForSingleObject(m_thread, INFINITE);
        ::CloseHandle(m_thread);
    }
    ::CloseHandle(m_ready);
}

DWORD WINAPI KeyboardHolder::Run(LPVOID parameter)
{
    KeyboardHolder* self = static_cast<KeyboardHolder*>(parameter);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = HolderProc;
    windowClass.hInstance = ::GetModuleHandleA(nullptr);
    windowClass.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kHolderClass;
    ::RegisterClassA(&windowClass);
    self->m_window = ::CreateWindowExA(0, kHolderClass, "Keyboard holder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                                       320, 200, nullptr, nullptr, windowClass.hInstance, nullptr);
    ::SetEvent(self->m_ready);
    MSG message;
    while (::GetMessageA(&message, nullptr, 0, 0) > 0)
    {
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
    ::UnregisterClassA(kHolderClass, windowClass.hInstance);
    return 0;
}

bool KeyboardHolder::TakeKeyboard(DWORD timeoutMs) const
{
    if (!m_window)
        return false;
    ::PostMessageA(m_window, kTakeKeyboard, 0, 0);
    return WaitUntil([&] { return ::GetForegroundWindow() == m_window; }, timeoutMs);
}

bool PressKeyOnTheDisplay(const char* keyName, const char* focusTitle, DWORD timeoutMs)
{
    // The platform starts a program of the host with the session's display in its environment, and
    // hands back no exit code of it. The window manager hands the keyboard over some time after the
    // system took a window for the foreground one: the key waits, in tenths of a second, until the
    // display's keyboard is in a window of the title, and is pressed then or at the limit.
    const std::string line = std::string("/bin/sh -c \"for i in $(seq ") + std::to_string(timeoutMs / 100) +
                             "); do case $(/usr/bin/xdotool getwindowfocus getwindowname 2>/dev/null) in '" +
                             focusTitle + "') break;; esac; sleep 0.1; done; exec /usr/bin/xdotool key " + keyName +
                             "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    std::string writable = line;
    if (!::CreateProcessA(nullptr, &writable[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        return false;
    ::CloseHandle(started.hThread);
    ::CloseHandle(started.hProcess);
    return true;
}
