// The start-up splash window with a 256-colour palette of its own, so that the picture keeps its
// colours on a palette display when the bitmap brings no palette.
#pragma once

#include "CPalette.h"
#include "SECSplashWnd.h"

class CVxSplashWnd : public SECSplashWnd
{
public:
    CVxSplashWnd(UINT nBitmapID, UINT nDisplayTime, DWORD dwStyle = 0, DWORD dwExStyle = 0);

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()

    // Empty when it could not be allocated.
    CPalette m_palette;
};
