// An icon in the notification area with numbered states (each an icon and a tip), one of them
// shown. Mouse actions on it reach the owner window as the callback message (wParam the icon's
// id, lParam the mouse message). Built on Shell_NotifyIcon: showing adds the icon, a state or
// tip change while shown modifies it, hiding (and destruction) deletes it.
#pragma once

#include <windows.h>

#include <map>

#include "CString.h"

class CWnd;

class SECTrayIcon
{
public:
    SECTrayIcon() = default;
    ~SECTrayIcon();
    SECTrayIcon(const SECTrayIcon&) = delete;
    SECTrayIcon& operator=(const SECTrayIcon&) = delete;

    BOOL Create(CWnd* pOwner, UINT nID, UINT nCallbackMessage);
    // The caller keeps the icon alive as long as the state exists.
    void AddState(int nIndex, HICON hIcon, LPCSTR lpszTip);
    // Selects a state: its icon, and its tip when it has one.
    BOOL SetState(int nIndex);
    int GetState() const { return m_state; }
    void RemoveAllStates();
    BOOL SetTip(LPCSTR lpszTip);
    CString GetTip() const { return m_tip; }

    BOOL Show();
    BOOL Hide();
    BOOL IsShown() const { return m_shown; }

private:
    struct State
    {
        HICON icon;
        CString tip;
    };
    HWND m_owner = nullptr;
    UINT m_id = 0;
    UINT m_callback = 0;
    std::map<int, State> m_states;
    int m_state = -1;
    CString m_tip;
    BOOL m_shown = FALSE;

    BOOL Notify(DWORD message) const;
};
