// A flat tool bar that works in a dialog as well as in a frame: the dialog refreshes the
// buttons through UpdateCmdUI (dialogs get no idle-time updates); the bar answers the system's
// customize dialog from its customization list (drags are left to the parent), and a press on the lower-right part of a
// drop-down button reaches the application's main window as TBN_DROPDOWN. A customizable bar
// (CCS_ADJUSTABLE) offers the customize dialog on a right click.
#pragma once

#include <vector>

#include "CToolBar.h"
#include "CVxImageList.h"

class CVxToolBarCtrl : public CToolBar
{
public:
    // Kept for the owner.
    CVxImageList m_imageLists[3];
    // The buttons the customize dialog offers, in order (not owned).
    const UINT* m_pCustomizeIds = nullptr;
    UINT m_nCustomizeCount = 0;
    // Indices of the buttons with a drop-down part.
    std::vector<UINT> m_dropDownButtons;

    void UpdateCmdUI(CCmdTarget* pTarget, BOOL bDisableIfNoHandler);
    // The button with the bar's disabled bit in place of the control's enabled bit.
    virtual void ReadButton(int nIndex, TBBUTTON* pButton);
    // Writes a button back; a button identical to the current one is left alone.
    virtual void WriteButton(int nIndex, TBBUTTON* pButton);
    virtual BOOL IsCustomizable();

protected:
    int OnCreate(LPCREATESTRUCTA lpcs);
    void OnLButtonDown(UINT nFlags, POINT point);
    LRESULT OnRButtonDown(WPARAM wParam, LPARAM lParam);
    void OnCustomize();
    void OnToolBarChange(NMHDR* pNMHDR, LRESULT* pResult);
    void OnGetButtonInfo(NMHDR* pNMHDR, LRESULT* pResult);
    void OnQueryChange(NMHDR* pNMHDR, LRESULT* pResult);
    void OnCustomizeHelp(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};
