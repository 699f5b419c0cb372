/*
 * Defines the shell's fixed names and the message ids that are only obtained at run time, so
 * static initialisers in other source files must not rely on those ids.
 */
#include "KeldraAppConstants.h"

#include "CVxMessage.h"

const char SingleInstanceMutexName[] = "RWM_KOVA_SCREENCAPTURE_SHARED_DATA_SEGMENT_MUTEX";
const char ShowMainWindowMessageName[] = "RWM_KELDRA_SHOW_MAIN_WINDOW";
// Windows returns the same number for the same string throughout a session, so separate copies
// agree on it.
const UINT ShowMainWindowMessage = ::RegisterWindowMessageA(ShowMainWindowMessageName);

const char WorklistFilterName[] = "Kova Scenecraft Worklist";
const char AllMediaFilterName[] = "All Supported Formats";
const char WorklistProgId[] = "Kova.Scenecraft.Worklist";
const char WorklistFileTypeDescription[] = "Kova Scenecraft Worklist";
const char DDEServiceName[] = "KOVAKELDRA";
const char DDETopicName[] = "system";

// Taken in this order, one after the other.
unsigned int AppStateChangedMessageId = CVxMessage::AllocateTypeID();
unsigned int WorklistPathChangedMessageId = CVxMessage::AllocateTypeID();
