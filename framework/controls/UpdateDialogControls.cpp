/*
 * Walks a window's direct children and offers each one that has a usable id first to its own
 * reflected handler, then to the command target. A single CCmdUI serves the whole walk, so its id
 * and control are set anew for each child.
 */
#include "UpdateDialogControls.h"

#include "CCmdTarget.h"
#include "CCmdUI.h"
#include "CWnd.h"

namespace {

// Reads the message map of any command target (the table is protected to keep it out of the
// public interface, not from the framework's own helpers).
struct MapAccess : CCmdTarget
{
    static const kfw::MsgMap* Of(const CCmdTarget* target) { return (target->*(&MapAccess::GetMessageMap))(); }
};

bool IsPushButton(HWND hWnd)
{
    // The type bits of the style mean something else in other control classes, so the control is
    // first asked whether it is a button.
    if (!(::SendMessageA(hWnd, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON))
        return false;
    UINT type = static_cast<UINT>(::GetWindowLongA(hWnd, GWL_STYLE)) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

} // namespace

namespace kfw {

BOOL RunReflectedUpdate(CCmdTarget* pObject, CCmdUI* pCmdUI)
{
    const MsgMapEntry* entry =
        FindMessageEntry(MapAccess::Of(pObject), WM_REFLECT_BASE + WM_COMMAND, CN_UPDATE_COMMAND_UI, 0);
    if (!entry)
        return FALSE;
    MsgCall call = {WM_REFLECT_BASE + WM_COMMAND, 0, 0, pCmdUI->m_nID, pCmdUI, nullptr, nullptr};
    entry->invoke(pObject, call);
    return TRUE;
}

void UpdateDialogControls(CWnd* pWnd, CCmdTarget* pTarget, BOOL bDisableIfNoHandler)
{
    CCmdUI state;
    for (HWND child = ::GetTopWindow(pWnd->m_hWnd); child; child = ::GetNextWindow(child, GW_HWNDNEXT))
    {
        int id = ::GetDlgCtrlID(child);
        // Static controls usually carry -1, which a dialog template's 16-bit id field turns into
        // 0xFFFF; neither names a command.
        if (id == 0 || id == 0xFFFF || id == -1)
            continue;
        CWnd* control = CWnd::FromHandle(child);
        state.m_nID = static_cast<UINT>(id);
        state.m_pOther = control;
        if (CWnd* permanent = CWnd::FromHandlePermanent(child))
        {
            if (RunReflectedUpdate(permanent, &state))
                continue;
        }
        state.DoUpdate(pTarget, bDisableIfNoHandler && IsPushButton(child));
    }
}

} // namespace kfw
