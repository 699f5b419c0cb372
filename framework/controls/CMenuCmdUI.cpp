/*
 * Updates the items of a popup menu one at a time: UpdatePopup walks the popup by position, points
 * this object at one item and calls DoUpdate, and the overridden setters write what was decided
 * into that item. They depend on m_pMenu, m_nIndex and m_nID as the walk left them. Without a menu
 * the setters fall back to CCmdUI, and while m_pSubMenu is set they leave the item alone.
 */
#include "CMenuCmdUI.h"

#include "CCmdTarget.h"
#include "CMenu.h"

void CMenuCmdUI::Enable(BOOL bOn)
{
    m_bEnableChanged = TRUE;
    if (!m_pMenu)
        return CCmdUI::Enable(bOn);
    if (m_pSubMenu)
        return; // an item that opens a submenu is not changed through the submenu's first command
    m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
}

void CMenuCmdUI::SetCheck(int nCheck)
{
    if (!m_pMenu)
        return CCmdUI::SetCheck(nCheck);
    if (m_pSubMenu)
        return;
    m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
}

void CMenuCmdUI::SetRadio(BOOL bOn)
{
    if (!m_pMenu)
        return CCmdUI::SetRadio(bOn);
    if (m_pSubMenu)
        return;
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    if (m_pMenu->GetMenuItemInfo(m_nIndex, &info, TRUE))
    {
        // The radio type stays on the item even when bOn is FALSE; whether the mark shows depends
        // on the check state that SetCheck writes below.
        info.fType |= MFT_RADIOCHECK;
        m_pMenu->SetMenuItemInfo(m_nIndex, &info, TRUE);
    }
    SetCheck(bOn ? 1 : 0);
}

void CMenuCmdUI::SetText(LPCSTR lpszText)
{
    if (!m_pMenu)
        return CCmdUI::SetText(lpszText);
    if (m_pSubMenu)
        return;
    // ModifyMenu replaces the item's flags as a whole, so the grey and check state is read first
    // and passed back with the new text.
    UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, lpszText);
}

HMENU CMenuCmdUI::GetMenuHandle() const
{
    return m_pSubMenu || !m_pMenu ? nullptr : m_pMenu->m_hMenu;
}

void CMenuCmdUI::UpdatePopup(CMenu* pPopup, CMenu* pParent, CCmdTarget* pTarget, BOOL bAutoEnable)
{
    if (!pPopup || !::IsMenu(pPopup->m_hMenu))
        return; // a destroyed menu has no items to count
    m_pMenu = pPopup;
    m_pParentMenu = pParent;
    m_nIndexMax = pPopup->GetMenuItemCount();
    for (m_nIndex = 0; m_nIndex < m_nIndexMax; ++m_nIndex)
    {
        m_nID = pPopup->GetMenuItemID(static_cast<int>(m_nIndex));
        if (m_nID == 0)
            continue; // separator
        if (m_nID == static_cast<UINT>(-1))
        {
            m_pSubMenu = pPopup->GetSubMenu(static_cast<int>(m_nIndex));
            if (!m_pSubMenu)
                continue;
            m_nID = m_pSubMenu->GetMenuItemID(0);
            if (m_nID == 0 || m_nID == static_cast<UINT>(-1))
                continue;
            DoUpdate(pTarget, FALSE);
        }
        else
        {
            m_pSubMenu = nullptr;
            DoUpdate(pTarget, bAutoEnable && m_nID < 0xF000);
        }
        // A handler may have removed items: go on after the item just updated.
        UINT count = pPopup->GetMenuItemCount();
        if (count < m_nIndexMax)
        {
            // If item 2 of 5 deletes itself, count is 4 and the index drops to 1, so the loop's
            // increment lands on 2, the item that followed.
            m_nIndex -= m_nIndexMax - count;
            while (m_nIndex < count && pPopup->GetMenuItemID(static_cast<int>(m_nIndex)) == m_nID)
                ++m_nIndex;
        }
        m_nIndexMax = count;
    }
    m_pSubMenu = nullptr;
}
