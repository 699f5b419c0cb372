// A window's client pixels as the screen shows them or as the window paints them when asked to
// print itself, and how far the two differ: a window the screen shows stale or unpainted parts of.
#pragma once

#include <windows.h>

#include <vector>

// The client area's pixels, row by row from the top, as 0xRRGGBB: from the screen, or as the
// window paints them (PrintWindow).
std::vector<DWORD> ClientPixels(HWND window, bool fromScreen);
// How many of the window's client pixels the screen shows otherwise than the window paints them.
int PixelsOffScreen(HWND window);
