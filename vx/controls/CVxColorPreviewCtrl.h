// A static that shows one colour over its whole client area.
#pragma once

#include "CStatic.h"

class CVxColorPreviewCtrl : public CStatic
{
public:
    // Stores the colour and repaints at once.
    BOOL SetColor(COLORREF color);
    COLORREF GetColor() const { return m_color; }

protected:
    COLORREF m_color = RGB(0, 0, 0);

    void OnPaint();
    BOOL OnEraseBkgnd(HDC hDC);
    DECLARE_MESSAGE_MAP()
};
