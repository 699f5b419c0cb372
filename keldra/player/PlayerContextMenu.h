// The context menu of the player and the audio replacer: where it opens for a WM_CONTEXTMENU
// request, and opening it.
#pragma once

#include <functional>

#include <windows.h>

class CCmdTarget;

// A keyboard request (point -1, -1) opens at the dialog's top-left corner, and only when it
// comes from the dialog or its video window; a mouse request opens at its point when that lies
// in the dialog's window rectangle. FALSE when no menu opens; else the screen point in *at.
BOOL PlayerContextMenuPoint(HWND dialog, HWND videoWindow, HWND from, POINT requested, POINT* at);

// In full screen the Full Screen item of the menu reads "Exit Full Screen".
void LabelPlayerContextMenu(HMENU menu, BOOL fullScreen);

// Opens the first popup of the menu resource `menuId` for a WM_CONTEXTMENU request (wParam,
// lParam) to the dialog: in full screen, which covers the dialog, at the cursor; otherwise where
// PlayerContextMenuPoint says, or not at all. `label` fits the loaded menu to full screen first;
// the dialog's update handlers enable the items as the popup opens.
void OpenPlayerContextMenu(HWND dialog, HWND videoWindow, WPARAM wParam, LPARAM lParam, BOOL fullScreen, UINT menuId,
                           const std::function<void(HMENU)>& label);

// A popup of the dialog's menu or context menu opening (WM_INITMENUPOPUP's wParam and lParam):
// the dialog's update handlers enable and check its items. The system menu is left alone.
void UpdatePlayerPopupMenu(CCmdTarget* dialog, WPARAM wParam, LPARAM lParam);
