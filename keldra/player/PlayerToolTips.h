// The tool tips of the player's and the audio replacer's tool bars and controls: the second line
// of the string resource of the command or control the tip names.
#pragma once

#include <windows.h>

#include <commctrl.h>

// Fills a tool tip's text request (narrow or wide) and brings the tip to the top; FALSE when no
// string resource names the id.
BOOL FillPlayerToolTipText(NMHDR* header);
