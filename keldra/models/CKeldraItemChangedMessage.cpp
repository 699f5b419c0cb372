/*
 * Stores the value given at construction; it has no setter.
 */
#include "CKeldraItemChangedMessage.h"

CKeldraItemChangedMessage::CKeldraItemChangedMessage(unsigned int typeId, int value)
    : CVxMessage(typeId), m_value(value)
{
}
