/*
 * Draws and removes the finder's outline directly on the screen, taking the rectangle afresh from
 * the window on each call.
 */
#include "WindowOutline.h"

#include "WindowGeometry.h"

HPEN CreateOutlinePen()
{
    return CreatePen(PS_INSIDEFRAME, 4, RGB(255, 0, 0));
}

void DrawWindowOutline(HDC hScreenDC, HPEN hPen, HWND hWnd, BOOL bVisibleArea)
{
    if (hScreenDC == NULL || hWnd == NULL || !IsWindow(hWnd))
        return;
    RECT rc = {0, 0, 0, 0};
    if (bVisibleArea)
        GetVisibleWindow(hWnd, CAPTURE_SELECTEDWINDOW, &rc);
    else
        GetAllWindow(hWnd, CAPTURE_SELECTEDWINDOW, &rc);
    const int oldRop = SetROP2(hScreenDC, R2_NOTXORPEN);
    HGDIOBJ hOldPen = SelectObject(hScreenDC, hPen);
    // The hollow brush keeps Rectangle from painting the interior, which would be mixed with the
    // screen too.
    HGDIOBJ hOldBrush = SelectObject(hScreenDC, GetStockObject(NULL_BRUSH));
    Rectangle(hScreenDC, rc.left, rc.top, rc.right, rc.bottom);
    // The old objects go back in because a pen cannot be properly deleted while a device context
    // holds it.
    SelectObject(hScreenDC, hOldBrush);
    SelectObject(hScreenDC, hOldPen);
    SetROP2(hScreenDC, oldRop);
}

void RemoveWindowOutline(HDC hScreenDC, HPEN hPen, HWND hWnd, BOOL bVisibleArea)
{
    if (hWnd == NULL || !IsWindow(hWnd))
        return;
    // This cancels the first drawing only if the window's rectangle and bVisibleArea are unchanged
    // since then.
    DrawWindowOutline(hScreenDC, hPen, hWnd, bVisibleArea);
    RedrawWindow(hWnd, NULL, NULL, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

HWND WindowUnderCursor()
{
    POINT pt;
    if (!GetCursorPos(&pt))
        return NULL;
    return WindowFromPoint(pt);
}
