// Which rectangle of the screen a capture source covers: the whole window (or client area)
// or only its part that other windows leave visible. Used by the capture engine, the
// selection tools and the property page.
#pragma once

#include <windows.h>

#include "TorvexE.h"

// The primary screen as a rectangle (0, 0, width, height).
RECT ScreenRect();

// The virtual screen's width and height: the reach of a region edge (RegionLimits.h).
SIZE VirtualScreenSize();

// Whole-window form. A handle that is not a visible window: for a source other than the
// full screen with a non-zero handle the rectangle is left as it is, else it becomes the
// screen. A minimised window leaves it as it is.
void GetAllWindow(HWND hWnd, CaptureSourceConstants source, RECT* prc);

// Visible-part form: the base rectangle of the source intersected with the clip box of the
// area's device context (in screen coordinates). Same first rule as GetAllWindow.
void GetVisibleWindow(HWND hWnd, CaptureSourceConstants source, RECT* prc);

// The base rectangle of a source in screen coordinates: client area for the active-client
// source, the clip box of the window's device context for the full screen, else the window.
RECT SourceBaseRect(HWND hWnd, CaptureSourceConstants source);

// The clip box of the source area's device context brought to screen coordinates and
// intersected with the base rectangle. Returns FALSE (and leaves *prc) when the box is empty.
BOOL VisibleClipRect(HWND hWnd, CaptureSourceConstants source, const RECT& base, RECT* prc);

// Converts a window handle carried in a 32-bit field, and back.
inline HWND WindowFromLong(LONG l)
{
    return static_cast<HWND>(LongToHandle(l));
}
inline LONG LongFromWindow(HWND h)
{
    return HandleToLong(h);
}
