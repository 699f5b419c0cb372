// The drawing pad waited out as the program's own loop runs.
#pragma once

#include <windows.h>

// Dispatches the thread's messages through the framework's pump, as the program's loop does (the
// pad sees the key that closes it in its PreTranslateMessage), until no drawing pad is open; false
// when one still is after `timeoutMs`.
bool DrawingPadGone(DWORD timeoutMs);
