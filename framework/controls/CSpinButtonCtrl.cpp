/*
 * Wraps the common up-down control through its 32-bit messages, leaving position, range, base and
 * buddy window in the control.
 */
#include "CSpinButtonCtrl.h"

#include <commctrl.h>

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    INITCOMMONCONTROLSEX init = {sizeof init, ICC_UPDOWN_CLASS};
    ::InitCommonControlsEx(&init);
    return CWnd::Create(UPDOWN_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CSpinButtonCtrl::GetPos32(BOOL* lpbError) const
{
    // The control sets the flag to nonzero when it could not get a valid position; a null pointer
    // skips that report.
    return static_cast<int>(::SendMessageA(m_hWnd, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(lpbError)));
}

int CSpinButtonCtrl::SetPos32(int nPos)
{
    return static_cast<int>(::SendMessageA(m_hWnd, UDM_SETPOS32, 0, nPos));
}

// Both limits come back through the references, whose addresses travel in the two message
// parameters.
void CSpinButtonCtrl::GetRange32(int& nLower, int& nUpper) const
{
    ::SendMessageA(m_hWnd, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&nLower), reinterpret_cast<LPARAM>(&nUpper));
}

void CSpinButtonCtrl::SetRange32(int nLower, int nUpper)
{
    ::SendMessageA(m_hWnd, UDM_SETRANGE32, static_cast<WPARAM>(nLower), nUpper);
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy)
{
    // A null pWndBuddy is sent as a null handle; the window returned is the previous buddy.
    return FromHandle(reinterpret_cast<HWND>(
        ::SendMessageA(m_hWnd, UDM_SETBUDDY, reinterpret_cast<WPARAM>(pWndBuddy ? pWndBuddy->m_hWnd : nullptr), 0)));
}

CWnd* CSpinButtonCtrl::GetBuddy() const
{
    return FromHandle(reinterpret_cast<HWND>(::SendMessageA(m_hWnd, UDM_GETBUDDY, 0, 0)));
}

int CSpinButtonCtrl::SetBase(int nBase)
{
    // Base 10 or 16; the previous base is returned.
    return static_cast<int>(::SendMessageA(m_hWnd, UDM_SETBASE, static_cast<WPARAM>(nBase), 0));
}
