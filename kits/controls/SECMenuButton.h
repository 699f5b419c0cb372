// A push button that drops a popup menu when clicked; the menu's commands go to the button's
// parent. It keeps a hot state (pointer over it) and may be drawn flat.
#pragma once

#include "CButton.h"
#include "CMenu.h"

class SECMenuButton : public CButton
{
public:
    SECMenuButton() = default;

    // The popup nSubMenu of menu resource nIDMenu.
    BOOL AttachMenu(UINT nIDMenu, int nSubMenu = 0);
    HMENU GetPopupMenu() const;
    void SetFlat(BOOL bFlat) { m_bFlat = bFlat; }
    BOOL IsFlat() const { return m_bFlat; }
    BOOL IsHot() const { return m_bHot; }

protected:
    CMenu m_menu;
    int m_nSubMenu = 0;
    BOOL m_bHot = FALSE;
    BOOL m_bFlat = FALSE;

    // Shows the popup; the click of the button calls it.
    virtual void DropDown();

    void OnClicked();
    DECLARE_MESSAGE_MAP()
};
