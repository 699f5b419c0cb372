/*
 * Stamps each progress message with one type id, drawn during static initialization.
 */
#include "CMMMediaTargetProgressMessage.h"

unsigned int MediaTargetProgressMessageId = CVxMessage::AllocateTypeID();

CMMMediaTargetProgressMessage::CMMMediaTargetProgressMessage(int seconds)
    : CVxMessage(MediaTargetProgressMessageId), m_seconds(seconds)
{
}
