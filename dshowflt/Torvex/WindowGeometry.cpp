/*
 * Works out the screen rectangle a capture source covers. Both public forms first test the handle,
 * then take the source's base rectangle; the visible form goes on to cut it down to the device
 * context's clip box. The caller's rectangle is both input and output, since some paths leave its
 * earlier value standing.
 */
#include "WindowGeometry.h"

RECT ScreenRect()
{
    RECT rc = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return rc;
}

SIZE VirtualScreenSize()
{
    SIZE size = {GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    return size;
}

static BOOL IsVisibleWindow(HWND hWnd)
{
    return hWnd != NULL && IsWindow(hWnd) && IsWindowVisible(hWnd);
}

// A handle that is not a visible window keeps the rectangle of a window source (the last
// known place) and gives the screen otherwise.
static void NoWindowRect(HWND hWnd, CaptureSourceConstants source, RECT* prc)
{
    if (source != CAPTURE_FULLSCREEN && hWnd != NULL)
        return;
    *prc = ScreenRect();
}

RECT SourceBaseRect(HWND hWnd, CaptureSourceConstants source)
{
    RECT rc = {0, 0, 0, 0};
    if (source == CAPTURE_ACTIVECLIENT)
    {
        GetClientRect(hWnd, &rc);
        // The rectangle is passed as two corner points, turning client coordinates into screen
        // ones.
        MapWindowPoints(hWnd, HWND_DESKTOP, reinterpret_cast<POINT*>(&rc), 2);
    }
    else if (source == CAPTURE_FULLSCREEN)
    {
        HDC hdc = GetWindowDC(hWnd);
        if (hdc != NULL)
        {
            GetClipBox(hdc, &rc);
            ReleaseDC(hWnd, hdc);
        }
    }
    else
    {
        GetWindowRect(hWnd, &rc);
    }
    return rc;
}

BOOL VisibleClipRect(HWND hWnd, CaptureSourceConstants source, const RECT& base, RECT* prc)
{
    const BOOL client = source == CAPTURE_ACTIVECLIENT;
    HDC hdc = client ? GetDC(hWnd) : GetWindowDC(hWnd);
    if (hdc == NULL)
        return FALSE;
    RECT box = {0, 0, 0, 0};
    GetClipBox(hdc, &box);
    ReleaseDC(hWnd, hdc);
    // Leaving before the intersection keeps the caller's rectangle intact.
    if (IsRectEmpty(&box))
        return FALSE;
    // A window context's box counts from the window's own corner, so base must belong to the same
    // window: a box (0, 0, 300, 200) with base at (100, 50) becomes (100, 50, 400, 250).
    if (client)
        MapWindowPoints(hWnd, HWND_DESKTOP, reinterpret_cast<POINT*>(&box), 2);
    else
        OffsetRect(&box, base.left, base.top);
    IntersectRect(prc, &base, &box);
    return TRUE;
}

void GetAllWindow(HWND hWnd, CaptureSourceConstants source, RECT* prc)
{
    if (!IsVisibleWindow(hWnd))
    {
        NoWindowRect(hWnd, source, prc);
        return;
    }
    // A minimised window's rectangle is not its place on the screen, so the earlier one stands.
    if (IsIconic(hWnd))
        return;
    *prc = SourceBaseRect(hWnd, source);
}

void GetVisibleWindow(HWND hWnd, CaptureSourceConstants source, RECT* prc)
{
    if (!IsVisibleWindow(hWnd))
    {
        NoWindowRect(hWnd, source, prc);
        return;
    }
    const RECT base = SourceBaseRect(hWnd, source);
    *prc = base;
    // The result can be ignored because *prc already holds the base rectangle.
    VisibleClipRect(hWnd, source, base, prc);
}
