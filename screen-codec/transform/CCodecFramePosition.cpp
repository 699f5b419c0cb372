/*
 * Turns sample start times into a frame number counted from 1, shifted by the last seek and capped
 * once a duration is known, with one lock around all of the state.
 */
#include "CCodecFramePosition.h"

CCodecFramePosition::CCodecFramePosition()
    : m_timeOffset(0), m_currentFrame(0), m_startFrame(0), m_frameCount(0), m_seeked(false), m_countKnown(false)
{
}

void CCodecFramePosition::OnSample(REFERENCE_TIME tStart)
{
    CAutoLock lock(&m_lock);
    if (tStart < 0)
    {
        m_timeOffset = -tStart;
    }
    // With no offset and no seek, a start time of 666666 gives 666666 / 333333 + 1 = frame 3;
    // after a seek to frame 300 the same sample gives 303.
    LONGLONG frame = (tStart + m_timeOffset) / FRAME_DURATION + 1;
    if (m_seeked)
    {
        frame += m_startFrame;
    }
    if (m_countKnown && frame > m_frameCount)
    {
        frame = m_frameCount;
    }
    m_currentFrame = frame;
}

void CCodecFramePosition::OnSeek(LONGLONG frame)
{
    CAutoLock lock(&m_lock);
    m_currentFrame = frame;
    m_startFrame = frame;
    m_seeked = true;
}

void CCodecFramePosition::OnDuration(LONGLONG frames)
{
    CAutoLock lock(&m_lock);
    m_frameCount = frames;
    m_countKnown = frames != 0;
}

void CCodecFramePosition::OnRun()
{
    CAutoLock lock(&m_lock);
    if (m_currentFrame < 2)
    {
        m_seeked = false;
    }
}

void CCodecFramePosition::OnStop()
{
    CAutoLock lock(&m_lock);
    // The frame count and its known flag survive a stop, so the cap still holds afterwards.
    m_timeOffset = 0;
    m_currentFrame = 0;
    m_startFrame = 0;
    m_seeked = false;
}

LONGLONG CCodecFramePosition::CurrentFrame()
{
    CAutoLock lock(&m_lock);
    return m_currentFrame;
}
