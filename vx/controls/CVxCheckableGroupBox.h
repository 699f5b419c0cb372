// A group box whose caption is a check box or radio button: the controls lying inside the box
// are enabled exactly while the caption is checked (nested boxes keep their own state), radio
// boxes of one group number exclude each other, and a click on the caption reaches the parent
// as the box's own BN_CLICKED.
#pragma once

#include "CButton.h"

class CVxCheckableGroupBox : public CButton
{
public:
    static const UINT kCaptionId = 0xFFFF;

    // Radio-style boxes with the same number exclude each other.
    int m_nGroup = 0;

    // BS_AUTOCHECKBOX or BS_AUTORADIOBUTTON; other styles make no caption button.
    void CreateCheckButton(int nStyle);
    // -1 while there is no caption button.
    int GetCheck() const;
    void SetCheck(int nCheck);
    void SetAutoEnable(BOOL bAutoEnable) { m_bAutoEnable = bAutoEnable; }
    virtual void UpdateChildren();

protected:
    CButton m_button;
    BOOL m_bAutoEnable = TRUE;

    void OnCaptionClicked();
    LRESULT OnEnable(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetFocus(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetCheck(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetCheck(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
