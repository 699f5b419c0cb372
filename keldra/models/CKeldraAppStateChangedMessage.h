// The application entered another command state; the state is set after construction.
#pragma once

#include "CVxMessage.h"

class CKeldraAppStateChangedMessage : public CVxMessage
{
public:
    explicit CKeldraAppStateChangedMessage(unsigned int typeId);

    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }

private:
    int m_state;
};
