// The player's full screen: the command and its keys, leaving it with any plain key, starting
// in it, and the keyboard while it is on.
#include "CCmdUI.h"
#include "CMMPlayerDlg.h"
#include "CPlayerState.h"
#include "PlayerKeys.h"
#include "PlayerResources.h"
#include "VxErrorTexts.h"

BOOL CMMPlayerDlg::IsFullScreen()
{
    return IsPlayerFullScreen(m_control.Get());
}

void CMMPlayerDlg::LeaveFullScreen()
{
    m_control->put_FullScreen(VARIANT_FALSE);
}

// The control's screen window takes the activation when it appears; the keys that leave it
// must come to the dialog, so the dialog takes the keyboard back (it stays under the screen
// window, which is topmost).
void CMMPlayerDlg::ToggleFullScreen()
{
    const HRESULT hr = m_control->ToggleFullScreen();
    if (FAILED(hr))
    {
        ReportFailure(hr, GetHResultText(hr));
        return;
    }
    if (IsFullScreen())
    {
        ::SetActiveWindow(m_hWnd);
        SetFocus();
    }
}

void CMMPlayerDlg::OnFullScreen()
{
    ToggleFullScreen();
}

void CMMPlayerDlg::OnUpdateFullScreen(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_fileName.IsEmpty() && m_state->HasVideo());
}

BOOL CMMPlayerDlg::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN)
    {
        if (m_accelerators && ::TranslateAcceleratorA(m_hWnd, m_accelerators, pMsg))
            return TRUE;
        if (!IsModifierKeyHeld() && IsFullScreen())
        {
            ToggleFullScreen();
            return TRUE;
        }
    }
    // In full screen the dialog's own keyboard navigation stays out of the way.
    if (IsFullScreen())
        return FALSE;
    return CDialog::PreTranslateMessage(pMsg);
}

LRESULT CMMPlayerDlg::OnKeyDown(WPARAM key, LPARAM flags)
{
    if (TranslatePlayerKey(m_hWnd, m_accelerators, WM_KEYDOWN, key, flags))
        return 0;
    if (key == VK_ESCAPE && IsFullScreen())
    {
        LeaveFullScreen();
        return 0;
    }
    return Default();
}

LRESULT CMMPlayerDlg::OnSysKeyDown(WPARAM key, LPARAM flags)
{
    if (TranslatePlayerKey(m_hWnd, m_accelerators, WM_SYSKEYDOWN, key, flags))
        return 0;
    return Default();
}

LRESULT CMMPlayerDlg::OnShowWindow(WPARAM show, LPARAM)
{
    const LRESULT result = Default();
    if (show && m_startFullScreen)
        PostMessage(WM_COMMAND, MAKEWPARAM(ID_MMPLAYER_FULL_SCREEN, 0), 0);
    return result;
}
