/*
 * Sends a new text to the item data or to the base class.
 */
#include "CBitmapMenuCmdUI.h"

#include "CMenu.h"
#include "COXItemInfo.h"

void CBitmapMenuCmdUI::SetText(LPCSTR lpszText)
{
    if (m_pSubMenu)
        return;
    if (m_pMenu)
    {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_DATA;
        // The cast cannot be checked: the data of an owner-drawn item must be a COXItemInfo.
        if (m_pMenu->GetMenuItemInfo(m_nIndex, &info, TRUE) && (info.fType & MFT_OWNERDRAW) && info.dwItemData)
        {
            reinterpret_cast<COXItemInfo*>(info.dwItemData)->SetText(lpszText ? lpszText : "");
            return;
        }
    }
    CMenuCmdUI::SetText(lpszText);
}
