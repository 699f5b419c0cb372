// The red outline the window finder and the finder control draw around the window under the
// mouse: a 4-pixel inside-frame pen in NOT-XOR mix mode on the screen, so drawing it twice
// removes it.
#pragma once

#include <windows.h>

// The outline pen: 4 pixels, inside frame, pure red.
HPEN CreateOutlinePen();
// Draws the outline around the window's visible part (bVisibleArea) or its whole rectangle.
void DrawWindowOutline(HDC hScreenDC, HPEN hPen, HWND hWnd, BOOL bVisibleArea);
// Draws the outline again and has the window repaint itself, frame and children included.
void RemoveWindowOutline(HDC hScreenDC, HPEN hPen, HWND hWnd, BOOL bVisibleArea);
// The top-level or child window under the system cursor.
HWND WindowUnderCursor();
