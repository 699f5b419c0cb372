// The command-UI object of one menu item, and the update of a whole popup through it.
#pragma once

#include "CCmdUI.h"

class CCmdTarget;
class CMenu;

class CMenuCmdUI : public CCmdUI
{
public:
    CMenu* m_pMenu = nullptr;       // the popup that holds the item
    CMenu* m_pSubMenu = nullptr;    // the submenu the item opens, when it opens one
    CMenu* m_pParentMenu = nullptr; // the menu that holds m_pMenu, when known
    UINT m_nIndexMax = 0;

    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int nCheck = 1) override;
    void SetRadio(BOOL bOn = TRUE) override;
    void SetText(LPCSTR lpszText) override;
    HMENU GetMenuHandle() const override;

    // Asks the target about every item of the popup: separators are skipped; an item that opens
    // a submenu is asked under the id of the submenu's first item and is never disabled for lack
    // of a handler; other items are disabled for lack of a handler when autoEnable is set and the
    // id lies below 0xF000. Items that a handler removes or adds are accounted for.
    void UpdatePopup(CMenu* pPopup, CMenu* pParent, CCmdTarget* pTarget, BOOL bAutoEnable);
};
