/*
 * Loads a menu resource and shows one of its popups below the button on a click. AttachMenu must
 * succeed first; without a popup the click does nothing.
 */
#include "SECMenuButton.h"

#include "CRect.h"

BEGIN_MESSAGE_MAP(SECMenuButton, CButton)
    ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

BOOL SECMenuButton::AttachMenu(UINT nIDMenu, int nSubMenu)
{
    m_menu.DestroyMenu();
    m_nSubMenu = nSubMenu;
    return m_menu.LoadMenu(nIDMenu) && GetPopupMenu() != nullptr;
}

HMENU SECMenuButton::GetPopupMenu() const
{
    return m_menu.m_hMenu ? ::GetSubMenu(m_menu.m_hMenu, m_nSubMenu) : nullptr;
}

void SECMenuButton::DropDown()
{
    HMENU popup = GetPopupMenu();
    if (!popup)
        return;
    CRect rect;
    // The popup is placed in screen coordinates, which GetWindowRect supplies.
    GetWindowRect(&rect);
    ::TrackPopupMenu(popup, TPM_LEFTBUTTON, rect.left, rect.bottom, 0, ::GetParent(m_hWnd), nullptr);
}

void SECMenuButton::OnClicked()
{
    DropDown();
}
