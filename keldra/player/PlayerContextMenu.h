// Where the player's context menu opens for a WM_CONTEXTMENU request.
#pragma once

#include <windows.h>

// A keyboard request (point -1, -1) opens at the dialog's top-left corner, and only when it
// comes from the dialog or its video window; a mouse request opens at its point when that lies
// in the dialog's window rectangle. FALSE when no menu opens; else the screen point in *at.
BOOL PlayerContextMenuPoint(HWND dialog, HWND videoWindow, HWND from, POINT requested, POINT* at);

// In full screen the Full Screen item of the menu reads "Exit Full Screen".
void LabelPlayerContextMenu(HMENU menu, BOOL fullScreen);
