/*
 * Reads a button's framework style, changes the bits concerned and writes the whole style back
 * through the tool bar.
 */
#include "CVxToolCmdUI.h"

#include "CToolBar.h"

void CVxToolCmdUI::Enable(BOOL bOn)
{
    m_bEnableChanged = TRUE;
    int index = static_cast<int>(m_nIndex);
    UINT style = m_pToolBar->GetButtonStyle(index) & ~TBBS_DISABLED;
    if (!bOn)
        style = (style | TBBS_DISABLED) & ~TBBS_PRESSED;
    m_pToolBar->SetButtonStyle(index, style);
}

void CVxToolCmdUI::SetCheck(int nCheck)
{
    int index = static_cast<int>(m_nIndex);
    UINT style = m_pToolBar->GetButtonStyle(index) & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
    if (nCheck == 1)
        style |= TBBS_CHECKED;
    else if (nCheck == 2)
        style |= TBBS_INDETERMINATE;
    // An nCheck other than 1 or 2 leaves the button unchecked, but still a check box.
    m_pToolBar->SetButtonStyle(index, style | TBBS_CHECKBOX);
}
