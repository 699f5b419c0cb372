// Messages of the framework itself, registered at start-up.
#pragma once

#include <windows.h>

// Sent at idle time to the main window and its descendants (wParam TRUE: disable commands that
// have no handler) so that bars and dialogs update their command states.
extern const UINT WM_IDLEUPDATECMDUI;
// Sent to a modal dialog or sheet while its loop is idle (lParam: the idle count).
extern const UINT WM_KICKIDLE;

// The framework's fixed messages of frames and their children.
// Sent to a frame: show the prompt of command wParam (or the text lParam) in the message pane.
#define WM_SETMESSAGESTRING 0x0362u
// Sent in context-help mode to the window under the click (lParam: the point in its client
// coordinates); answers the help context, 0 for none.
#define WM_HELPHITTEST 0x0366u

// Sent by the framework's help command to the window with the focus and then to its parents and
// owners; answers the window's help context, 0 for none (the next window is asked).
#define WM_COMMANDHELP 0x0365u

// Help contexts: a command's and a resource's (a window's help id).
#define HID_BASE_COMMAND 0x00010000u
#define HID_BASE_RESOURCE 0x00020000u
// The framework's help command: help on the window with the focus (see CWinApp::OnHelp).
#define ID_HELP 0xE146u
// Shift+F1: context-help mode.
#define ID_CONTEXT_HELP 0xE145u
// The message pane's text while no prompt is shown.
#define AFX_IDS_IDLEMESSAGE 0xE001u
