// The control's gate on one stream, between the capture device and the compressor. It passes
// samples only while the graph runs and stamps them on a stream clock that stops while the
// capture is paused, so a pause leaves no gap in the recorded times. On video it also applies
// the capture mode: continuous passes every frame and counts the frames missing from the
// device's times as dropped; time delay passes one frame per delay of stream time; manual
// passes one frame taken after each request. Time-delay and manual frames are stamped one after
// another.
// It counts what it passed and the recorded length.
#pragma once

#include <streams.h>

#include "CaptureModes.h"

class CFrameGate : public CTransformFilter
{
public:
    explicit CFrameGate(HRESULT* phr);

    // Set before the graph runs.
    void SetPolicy(GatePolicy policy, REFERENCE_TIME frameDelay);
    // The next frames after a pause continue the stream clock where it stopped.
    void Resume();
    // Manual policy: lets one more frame through, one the device takes after this call.
    void RequestFrame();

    LONG CapturedCount() const { return m_captured; }
    LONG DroppedCount() const { return m_dropped; }
    // Ends the recording on this stream: no later sample passes, and end of stream follows the
    // last one passed down to the file, so every frame counted reaches the file before the
    // graph stops.
    void EndStream();
    // End time of the last sample passed: the recorded length so far.
    REFERENCE_TIME RecordedLength();

    HRESULT CheckInputType(const CMediaType* mtIn) override;
    HRESULT CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) override;
    HRESULT DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pProp) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;
    HRESULT Receive(IMediaSample* pSample) override;
    // Passes end of stream down once, whether the device or EndStream ends the stream first.
    HRESULT EndOfStream() override;
    HRESULT Transform(IMediaSample* pIn, IMediaSample* pOut) override;

protected:
    HRESULT StartStreaming() override;

private:
    bool IsVideo();
    REFERENCE_TIME FrameTime();
    // Decides whether the sample passes and, when it does, its output times.
    bool Admit(REFERENCE_TIME start, REFERENCE_TIME stop);

    CCritSec m_csStats;
    GatePolicy m_policy;
    REFERENCE_TIME m_frameDelay;
    // Manual policy, under m_csStats: the frames asked for and not yet passed; the samples
    // offered so far; and the last of them that may have been taken before the latest request.
    LONG m_pendingFrames;
    LONGLONG m_offered = 0;
    LONGLONG m_staleUpTo = 0;
    volatile LONG m_rebase;
    volatile LONG m_captured;
    volatile LONG m_dropped;
    // Set by EndStream, under the receive lock; cleared when streaming starts.
    bool m_ended;
    // Stream clock: input time minus the offset taken at the start and at each resume.
    REFERENCE_TIME m_inputOffset;
    REFERENCE_TIME m_streamEnd;
    REFERENCE_TIME m_nextDue;
    REFERENCE_TIME m_recordedEnd;
    LONGLONG m_framesOut;
    REFERENCE_TIME m_outStart;
    REFERENCE_TIME m_outStop;
};
