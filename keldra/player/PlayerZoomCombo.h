// The zoom combo of the player and the audio replacer: the seven zoom levels, each item carrying
// its level.
#pragma once

#include <windows.h>

// Fills the combo anew, selects the level (100% for an unknown one) and enables it as asked.
void FillPlayerZoomCombo(HWND combo, int level, BOOL enabled);
// Selects the item whose data is the level; nothing for an unknown level.
void SelectPlayerZoomItem(HWND combo, int level);
// The level of the selected item; -1 when none is selected.
int SelectedPlayerZoomLevel(HWND combo);
