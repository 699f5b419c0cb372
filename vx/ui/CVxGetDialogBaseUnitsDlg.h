// An invisible dialog that measures how many pixels 50 dialog units take, for code that converts
// dialog units without a dialog of its own. Created modeless, read, destroyed.
#pragma once

#include "CDialog.h"

class CVxGetDialogBaseUnitsDlg : public CDialog
{
public:
    explicit CVxGetDialogBaseUnitsDlg(CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;

    int m_pixelsX = 0;
    int m_unitsX = 50;
    int m_pixelsY = 0;
    int m_unitsY = 50;
};
