// The application's constant texts, its registered show-main-window message and the observer
// message ids it broadcasts. All are filled once while the program's statics are initialised.
#pragma once

#include <windows.h>

// The named mutex that guards the data section shared by every running copy.
extern const char SingleInstanceMutexName[];
extern const char ShowMainWindowMessageName[];
// Posted by a second copy to the first one's main window, which then shows itself.
extern const UINT ShowMainWindowMessage;

extern const char WorklistFilterName[];
extern const char AllMediaFilterName[];
extern const char WorklistProgId[];
extern const char WorklistFileTypeDescription[];
extern const char DDEServiceName[];
extern const char DDETopicName[];

// A CKeldraAppStateChangedMessage carrying the reason of the state change.
extern unsigned int AppStateChangedMessageId;
// A plain message: the worklist path changed.
extern unsigned int WorklistPathChangedMessageId;
