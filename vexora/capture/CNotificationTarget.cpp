/*
 * Keeps a window and its message together under a lock, both set or both cleared, and drops
 * reports while cleared.
 */
#include "CNotificationTarget.h"

void CNotificationTarget::Set(HWND window, UINT message)
{
    CTryLockGuard guard(m_lock);
    m_window = message != 0 ? window : NULL;
    m_message = window != NULL ? message : 0;
}

void CNotificationTarget::Post(WPARAM code, LPARAM value)
{
    CTryLockGuard guard(m_lock);
    if (m_window != NULL)
    {
        PostMessageW(m_window, m_message, code, value);
    }
}
