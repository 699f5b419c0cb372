// Which frame of the stream the codec filter handles, counted from 1 in frames of 1/30 s
// whatever the stream's own rate: from the start time of each sample, from where the stream
// was last seeked to (through the output pin) and limited to the stream's frame count once its
// duration was asked for. A sample with a negative start time (a stream starting before time
// 0) moves the count so that it is frame 1. Safe from the streaming thread and the seeking
// caller at once.
#pragma once

#include <streams.h>

class CCodecFramePosition
{
public:
    static const REFERENCE_TIME FRAME_DURATION = 333333;

    CCodecFramePosition();

    // A sample starting at tStart reached the codec.
    void OnSample(REFERENCE_TIME tStart);
    // The stream was seeked to `frame`.
    void OnSeek(LONGLONG frame);
    // The stream is `frames` long (0: not known).
    void OnDuration(LONGLONG frames);
    // The filter runs: unless the stream is past its first frame, frames count from the
    // samples' times alone.
    void OnRun();
    // The filter stopped: back before the first frame, with no seek.
    void OnStop();

    // The current frame; 0 before the first sample.
    LONGLONG CurrentFrame();

private:
    CCritSec m_lock;
    REFERENCE_TIME m_timeOffset;
    LONGLONG m_currentFrame;
    LONGLONG m_startFrame;
    LONGLONG m_frameCount;
    bool m_seeked;
    bool m_countKnown;
};
