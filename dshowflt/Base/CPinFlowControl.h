// The blocking behind IPinFlowControl, for an output pin that can be reconnected while the graph
// runs. The pin's users (the streaming code) hold the pin for each delivery (CPinUse); a block
// waits until no user holds the pin and keeps new users waiting until the pin is unblocked. The
// filter's stop event releases everyone waiting, so a stopping filter never waits for a
// reconnection.
#pragma once

#include "CAMEvent.h"
#include "CCritSec.h"

class CPinFlowControl
{
public:
    explicit CPinFlowControl(HRESULT* phr);
    CPinFlowControl(const CPinFlowControl&) = delete;
    CPinFlowControl& operator=(const CPinFlowControl&) = delete;

    // IPinFlowControl::Block. AM_PIN_FLOW_CONTROL_BLOCK blocks the pin once no user holds it:
    // with hEvent, S_FALSE at once and hEvent set when the block takes hold (S_OK and hEvent
    // set when it holds at once); without, the call waits for it. 0 unblocks the pin (S_FALSE
    // when it was not blocked).
    HRESULT Block(DWORD dwBlockFlags, HANDLE hEvent);

    // Starts a use of the pin, waiting while it is blocked: VFW_E_STATE_CHANGED when the stop
    // event is set meanwhile. Each use that started is ended with StopUsing.
    HRESULT StartUsing();
    void StopUsing();

    // The filter's stop event (not owned), or NULL.
    void SetStopEvent(HANDLE hStopEvent);
    HANDLE StopEvent();

    // Lifts any block: a stopped pin is never left blocked.
    void Unblock();

private:
    enum BLOCK_STATE
    {
        NOT_BLOCKED,
        PENDING,
        BLOCKED
    };

    CCritSec m_lock;
    BLOCK_STATE m_state;
    DWORD m_users;
    HANDLE m_hStopEvent;
    // Set while the pin is not blocked.
    CAMEvent m_unblocked;
    // Set when a pending block takes hold; for waiting Block calls.
    CAMEvent m_blocked;
    // The caller's event of a pending block that does not wait.
    HANDLE m_hNotifyBlocked;
};
