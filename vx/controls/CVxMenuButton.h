// A menu button that drops its menu below itself (or beside it, at its top-right corner), does
// not reopen the menu from the click that closed it, and follows the pointer with its hot state
// (a flat button shows a raised frame while the pointer is over it).
#pragma once

#include "SECMenuButton.h"

class CVxMenuButton : public SECMenuButton
{
public:
    // FALSE: the menu opens at the bottom-left corner; TRUE: at the top-right corner.
    BOOL m_bDropRight = FALSE;

    BOOL IsMenuShowing() const { return m_bMenuShowing; }

protected:
    BOOL m_bMenuShowing = FALSE;

    void DropDown() override;
    void DrawFrame(BOOL bRaised);

    void OnMouseMove(UINT nFlags, POINT point);
    DECLARE_MESSAGE_MAP()
};
