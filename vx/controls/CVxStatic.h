// A static control that paints its whole client area in one colour, without flicker.
#pragma once

#include "CStatic.h"

class CVxStatic : public CStatic
{
public:
    // Stores the fill colour; the caller redraws.
    virtual void SetColor(COLORREF color) { m_color = color; }
    COLORREF GetColor() const { return m_color; }

protected:
    COLORREF m_color = RGB(0, 0, 0);

    void OnPaint();
    BOOL OnEraseBkgnd(HDC hDC);
    DECLARE_MESSAGE_MAP()
};
