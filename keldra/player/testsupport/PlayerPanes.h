// Test-only: what the player dialog's status bar shows, read from any thread (the dialog driver's
// among them).
#pragma once

#include <windows.h>

#include <string>

// The text of a status bar pane of the player; "(no status bar)" when it has none.
std::string PaneText(HWND player, int pane);
// The first pane: the play state, "Playing" while a medium plays.
std::string PlayerStateText(HWND player);
