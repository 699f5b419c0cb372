#include "SECTrayIcon.h"

#include <shellapi.h>

#include "CWnd.h"

SECTrayIcon::~SECTrayIcon()
{
    Hide();
}

BOOL SECTrayIcon::Create(CWnd* pOwner, UINT nID, UINT nCallbackMessage)
{
    if (!pOwner || !pOwner->GetSafeHwnd())
        return FALSE;
    Hide();
    m_owner = pOwner->GetSafeHwnd();
    m_id = nID;
    m_callback = nCallbackMessage;
    return TRUE;
}

void SECTrayIcon::AddState(int nIndex, HICON hIcon, LPCSTR lpszTip)
{
    m_states[nIndex] = State{hIcon, CString(lpszTip ? lpszTip : "")};
}

BOOL SECTrayIcon::SetState(int nIndex)
{
    auto found = m_states.find(nIndex);
    if (found == m_states.end())
        return FALSE;
    m_state = nIndex;
    if (!found->second.tip.IsEmpty())
        m_tip = found->second.tip;
    return !m_shown || Notify(NIM_MODIFY);
}

void SECTrayIcon::RemoveAllStates()
{
    Hide();
    m_states.clear();
    m_state = -1;
}

BOOL SECTrayIcon::SetTip(LPCSTR lpszTip)
{
    m_tip = lpszTip ? lpszTip : "";
    return !m_shown || Notify(NIM_MODIFY);
}

BOOL SECTrayIcon::Show()
{
    if (m_shown)
        return TRUE;
    if (!m_owner || m_states.find(m_state) == m_states.end())
        return FALSE;
    m_shown = Notify(NIM_ADD);
    return m_shown;
}

BOOL SECTrayIcon::Hide()
{
    if (!m_shown)
        return TRUE;
    m_shown = FALSE;
    return Notify(NIM_DELETE);
}

BOOL SECTrayIcon::Notify(DWORD message) const
{
    NOTIFYICONDATAA data = {};
    data.cbSize = sizeof data;
    data.hWnd = m_owner;
    data.uID = m_id;
    if (message != NIM_DELETE)
    {
        data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
        data.uCallbackMessage = m_callback;
        auto state = m_states.find(m_state);
        data.hIcon = state != m_states.end() ? state->second.icon : nullptr;
        ::lstrcpynA(data.szTip, m_tip, sizeof data.szTip);
    }
    return ::Shell_NotifyIconA(message, &data);
}
