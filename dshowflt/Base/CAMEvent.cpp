/*
 * Creates an unnamed, initially unsignalled event and closes it with the object; phr is written
 * only on failure.
 */
#include "CAMEvent.h"

CAMEvent::CAMEvent(BOOL fManualReset, HRESULT* phr) : m_hEvent(CreateEvent(NULL, fManualReset, FALSE, NULL))
{
    if (m_hEvent == NULL && phr != NULL)
    {
        *phr = E_OUTOFMEMORY;
    }
}

CAMEvent::~CAMEvent()
{
    if (m_hEvent != NULL)
    {
        CloseHandle(m_hEvent);
    }
}
