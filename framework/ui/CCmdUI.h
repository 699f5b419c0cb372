// The state update of one command's user-interface item (a dialog control here; menus and bars
// extend it), asked of the command targets at idle time.
#pragma once

#include <windows.h>

class CCmdTarget;
class CWnd;

class CCmdUI
{
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    CWnd* m_pOther = nullptr; // the control that shows the command, if any
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1); // 0 clear, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCSTR text);
    void ContinueRouting() { m_bContinueRouting = TRUE; }
    // The menu that holds the item when the item is a menu item (m_nIndex its position).
    virtual HMENU GetMenuHandle() const { return nullptr; }

    // Asks the target for the update; when nobody handles it and disableIfNoHandler is set,
    // the item is enabled exactly when the target has a command handler. TRUE when handled.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHandler);
};
