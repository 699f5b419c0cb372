// The text of a pane of a status bar, read whole however much it grew since its length was asked.
// SB_GETTEXTA takes no buffer size: the bar copies the pane's whole text as it is when it answers,
// and a bar another thread or process owns may set a longer text in between (a player sets its
// state and time panes as it goes). The buffer holds the longest text a pane's 16-bit length can
// report, so the copy never runs past it.
#pragma once

#include <windows.h>

#include <string>

// A pane of a bar of this process, or of another one (through RemoteStatusPaneText; empty when
// that process cannot be opened).
std::string StatusPaneText(HWND bar, int pane);

// A pane of a bar of another process, through a block of its memory (`process` is opened for
// memory operations, reads and writes); false when that memory cannot be used.
bool RemoteStatusPaneText(HANDLE process, HWND bar, int pane, std::string& text);
