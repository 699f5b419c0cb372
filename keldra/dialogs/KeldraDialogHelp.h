// The Help button of the recorder's dialogs: help on the dialog itself, the application's help
// for the dialog's resource id.
#pragma once

#include <windows.h>

void ShowDialogHelp(UINT dialogId);
