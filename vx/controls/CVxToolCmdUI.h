// The command-UI object of one tool-bar button: enabling and checking change the button's
// framework style bits.
#pragma once

#include "CCmdUI.h"

class CToolBar;

class CVxToolCmdUI : public CCmdUI
{
public:
    CToolBar* m_pToolBar = nullptr;

    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int nCheck = 1) override;
};
