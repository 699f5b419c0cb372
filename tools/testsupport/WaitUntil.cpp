#include "WaitUntil.h"

namespace {

// How long one wait between two checks lasts at most.
const DWORD kCheckIntervalMs = 10;

DWORD Remaining(DWORD start, DWORD timeoutMs)
{
    const DWORD elapsed = GetTickCount() - start;
    return elapsed >= timeoutMs ? 0 : timeoutMs - elapsed;
}

// Waits up to `ms`; with messages, wakes as soon as one arrives and dispatches what came.
void Pause(DWORD ms, bool pumpMessages)
{
    if (!pumpMessages)
    {
        Sleep(ms);
        return;
    }
    MsgWaitForMultipleObjectsEx(0, NULL, ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    PumpMessages();
}

} // namespace

bool WaitUntil(const std::function<bool()>& predicate, DWORD timeoutMs, bool pumpMessages)
{
    const DWORD start = GetTickCount();
    if (pumpMessages)
    {
        PumpMessages();
    }
    for (;;)
    {
        if (predicate())
        {
            return true;
        }
        const DWORD remaining = Remaining(start, timeoutMs);
        if (remaining == 0)
        {
            return false;
        }
        Pause(remaining < kCheckIntervalMs ? remaining : kCheckIntervalMs, pumpMessages);
    }
}

DWORD ScaledWaitMs(DWORD ms)
{
    return ms * KOVA_TIMEOUT_SCALE;
}

void PumpMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void PumpMessagesFor(DWORD ms)
{
    const DWORD start = GetTickCount();
    PumpMessages();
    for (DWORD remaining = Remaining(start, ms); remaining > 0; remaining = Remaining(start, ms))
    {
        Pause(remaining < kCheckIntervalMs ? remaining : kCheckIntervalMs, true);
    }
}
