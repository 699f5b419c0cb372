/*
 * Carries one flag from an open to a later paint; StartNow sets it afresh, which replaces a start
 * still waiting.
 */
#include "PlayerStartWhenShown.h"

BOOL PlayerStartWhenShown::StartNow(CWnd* dialog, BOOL hasPicture)
{
    m_waiting = hasPicture && !dialog->IsWindowVisible();
    return !m_waiting;
}

BOOL PlayerStartWhenShown::Painted(CWnd* dialog)
{
    if (!m_waiting || !dialog->IsWindowVisible())
        return FALSE;
    m_waiting = FALSE;
    return TRUE;
}
