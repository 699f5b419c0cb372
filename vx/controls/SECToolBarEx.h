// The kit tool bar with the framework's non-client look: shadowed (or 3-D) border lines along
// the bordered sides and a three-pixel raised gripper at the leading edge.
#pragma once

#include "SECToolBar.h"

class SECToolBarEx : public SECToolBar
{
public:
    void CalcInsideRect(CRect& rect, BOOL bHorz) const override;
    void DrawBorders(CDC* pDC, CRect& rect) override;
    void DrawGripper(CDC* pDC, const CRect& rect) override;
};
