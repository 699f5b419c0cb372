// A Win32 event owned by the object.
#pragma once

#include "BasePlatform.h"

class CAMEvent
{
public:
    explicit CAMEvent(BOOL fManualReset = FALSE, HRESULT* phr = NULL);
    ~CAMEvent();
    CAMEvent(const CAMEvent&) = delete;
    CAMEvent& operator=(const CAMEvent&) = delete;

    operator HANDLE() const { return m_hEvent; }
    void Set() { SetEvent(m_hEvent); }
    void Reset() { ResetEvent(m_hEvent); }
    BOOL Wait(DWORD dwTimeout = INFINITE) { return WaitForSingleObject(m_hEvent, dwTimeout) == WAIT_OBJECT_0; }
    // Whether the event is signalled, without waiting.
    BOOL Check() { return Wait(0); }

private:
    HANDLE m_hEvent;
};
