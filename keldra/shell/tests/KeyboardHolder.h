// A window of the test's own process that holds the keyboard while the program Keldra.exe runs, as
// the platform's tray window ("Wine System Tray") holds it under a window manager once the main
// window has minimised itself for a recording: another window of the session, which a window
// manager does not hand the keyboard away from for a box whose owner is not in front. Its thread
// answers its messages while the test waits; the window goes with the scope.
#pragma once

#include <windows.h>

class KeyboardHolder
{
public:
    KeyboardHolder();
    ~KeyboardHolder();
    KeyboardHolder(const KeyboardHolder&) = delete;
    KeyboardHolder& operator=(const KeyboardHolder&) = delete;

    HWND Window() const { return m_window; }
    // Asks for the keyboard as the window's own program would, and waits until the window is the
    // foreground window; FALSE when it did not become it within the time.
    bool TakeKeyboard(DWORD timeoutMs) const;

private:
    static DWORD WINAPI Run(LPVOID self);

    HANDLE m_ready = nullptr;
    HANDLE m_thread = nullptr;
    DWORD m_threadId = 0;
    HWND m_window = nullptr;
};

// Presses and releases a key on the session's display as the user's keyboard does (xdotool, a
// program of the host, started through the platform): the key goes to the window that the window
// manager gave the keyboard, whichever program's it is. Input made through the system (SendInput)
// would go to the window the system takes for the foreground one, which a window manager may have
// refused the keyboard. The key is pressed once the display's keyboard is in a window titled
// focusTitle (a title without quotes), or after timeoutMs: a window that never gets the keyboard
// does not get the key. FALSE when the program could not be started; it ends on its own.
bool PressKeyOnTheDisplay(const char* keyName, const char* focusTitle, DWORD timeoutMs);
