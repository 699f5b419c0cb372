// The window and registered message the control reports to. Reports are always posted, never
// sent, so any thread may make them without waiting for the window's thread.
#pragma once

#include <windows.h>

#include "CTryLock.h"

class CNotificationTarget
{
public:
    CNotificationTarget() : m_window(NULL), m_message(0) {}

    // A null window (or message 0) detaches.
    void Set(HWND window, UINT message);
    void Post(WPARAM code, LPARAM value);

private:
    CTryLock m_lock;
    HWND m_window;
    UINT m_message;
};
