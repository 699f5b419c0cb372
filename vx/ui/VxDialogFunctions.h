// Dialog units without a dialog, and keeping windows alive during long operations.
#pragma once

#include <windows.h>

// x and y in dialog units become pixels of the library's measuring dialog; answers TRUE.
BOOL DialogUnitsToPixels(int& x, int& y);

// Dispatches the calling thread's waiting messages through the framework's pump until the queue
// is empty; an exception a handler threw is thrown again here.
void PumpWaitingMessages();
