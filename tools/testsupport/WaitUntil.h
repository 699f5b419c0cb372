// Waiting in tests: a test waits for what it measures, never for a fixed time. WaitUntil checks
// a condition until it holds or a generous time-out passes; a loaded machine only makes it
// slower, never wrong.
#pragma once

#include <windows.h>

#include <functional>

// Checks `predicate` until it holds or `timeoutMs` have passed, and says whether it held (it is
// checked once more at the time-out). With `pumpMessages` the calling thread's messages are
// dispatched between checks, so windows and apartments it owns keep answering; otherwise the
// thread sleeps a little between checks.
bool WaitUntil(const std::function<bool()>& predicate, DWORD timeoutMs, bool pumpMessages = false);

// A wait's time limit as this tree's test time limits scale it: the 32-bit tree's session runs
// under an emulator, several times slower, and its limits are a multiple of the 64-bit tree's
// (KOVA_TIMEOUT_SCALE). `ms` is the limit on the 64-bit tree.
DWORD ScaledWaitMs(DWORD ms);

// Dispatches the messages waiting for the calling thread.
void PumpMessages();

// Lets the calling thread's windows work for `ms` milliseconds, dispatching their messages: for a
// test whose input is a length of time (a recording of two seconds), not for waiting on a result.
void PumpMessagesFor(DWORD ms);
