/*
 * Passes the message type to the base and zeroes the figures, which the setters fill in later.
 */
#include "CKeldraCaptureCompletedMessage.h"

CKeldraCaptureCompletedMessage::CKeldraCaptureCompletedMessage(unsigned int typeId)
    : CVxMessage(typeId), m_succeeded(0), m_frames(0), m_droppedFrames(0), m_frameRate(0), m_durationMs(0)
{
}
