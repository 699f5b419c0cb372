/*
 * Builds the message with state 0 until SetState replaces it.
 */
#include "CKeldraAppStateChangedMessage.h"

CKeldraAppStateChangedMessage::CKeldraAppStateChangedMessage(unsigned int typeId) : CVxMessage(typeId), m_state(0)
{
}
