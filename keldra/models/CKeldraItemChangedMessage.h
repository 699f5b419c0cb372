// A worklist item changed: its index.
#pragma once

#include "CVxMessage.h"

class CKeldraItemChangedMessage : public CVxMessage
{
public:
    CKeldraItemChangedMessage(unsigned int typeId, int value);

    int GetValue() const { return m_value; }

private:
    int m_value;
};
