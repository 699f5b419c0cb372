/*
 * Opens the application's help at the topic numbered help base plus dialog id.
 */
#include "KeldraDialogHelp.h"

#include "CWinApp.h"
#include "KfwMessages.h"

void ShowDialogHelp(UINT dialogId)
{
    AfxGetApp()->WinHelpInternal(HID_BASE_RESOURCE + dialogId);
}
