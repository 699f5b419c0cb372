/*
 * Applies a command's state to its control, if it has one, and asks a target for that state.
 * DoUpdate passes this object to the target's handler, which calls back into Enable, SetCheck or
 * SetText.
 */
#include "CCmdUI.h"

#include "CCmdTarget.h"
#include "CWnd.h"

void CCmdUI::Enable(BOOL bOn)
{
    if (m_pOther && m_pOther->GetSafeHwnd())
    {
        // Never leave the focus on a control that becomes disabled.
        if (!bOn && ::GetFocus() == m_pOther->GetSafeHwnd())
        {
            HWND parent = ::GetParent(m_pOther->GetSafeHwnd());
            if (parent)
                ::SendMessageA(parent, WM_NEXTDLGCTL, 0, FALSE);
        }
        m_pOther->EnableWindow(bOn);
    }
    // Set even without a control, so DoUpdate knows the handler made a choice.
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck)
{
    // Only windows that call themselves buttons get the check message.
    if (m_pOther && m_pOther->GetSafeHwnd() && (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON))
        m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck));
}

void CCmdUI::SetRadio(BOOL bOn)
{
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCSTR text)
{
    if (m_pOther && m_pOther->GetSafeHwnd())
        m_pOther->SetWindowText(text);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHandler)
{
    if (!pTarget)
        return FALSE;
    m_bEnableChanged = FALSE;
    BOOL handled = pTarget->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
    if (!handled && bDisableIfNoHandler && !m_bEnableChanged)
    {
        CMDHANDLERINFO info = {nullptr};
        // With info passed, the target only tells whether it has a command handler; the command
        // does not run.
        Enable(pTarget->OnCmdMsg(m_nID, static_cast<int>(CN_COMMAND), this, &info));
    }
    return handled;
}
