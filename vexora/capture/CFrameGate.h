// The control's gate on one stream, between the capture device and the compressor. It passes
// samples only while the graph runs and stamps them on a stream clock that stops while the
// capture is paused, so a pause leaves no gap in the recorded times. On video it also applies
// the capture mode: continuous passes every frame and counts the frames missing from the
// device's times as dropped; time delay passes one frame per delay of stream time; manual
// passes one frame taken after each request. Time-delay and manual frames are stamped one after
// another.
// It counts what it passed and the recorded length. A continuous picture keeps its stream clock
// against the graph's, so a stop can end it at the stop's moment, and the sound beside it can
// start where it starts.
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
    // For a gate on PCM sound: the recorded sound starts where the picture that `pPicture` (the
    // gate on the video beside it) passes starts. Its first frame comes a while after the run
    // starts, later on a busy machine, while the sound's times count from the run's start; the
    // sound before the picture's first frame is left out. Set before the graph runs.
    void StartWithPicture(CFrameGate* pPicture);

    LONG CapturedCount() const { return m_captured; }
    LONG DroppedCount() const { return m_dropped; }
    // Ends the recording on this stream: no later sample passes, and end of stream follows the
    // last one passed down to the file, so every frame counted reaches the file before the
    // graph stops.
    void EndStream();
    // As EndStream, for a recording that stops at `clockTime` on the graph's clock: a video
    // stream passed continuously while the graph runs lasts until then. The frames due before
    // then that its device has not delivered (late on a busy machine, or held up by the frame on
    // its way) are counted as dropped; the file writer is to write them as such.
    void EndStreamAt(REFERENCE_TIME clockTime);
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
    STDMETHODIMP Run(REFERENCE_TIME tStart) override;

protected:
    HRESULT StartStreaming() override;

private:
    bool IsVideo();
    REFERENCE_TIME FrameTime();
    // Decides whether the sample passes and, when it does, its output times.
    bool Admit(REFERENCE_TIME start, REFERENCE_TIME stop);
    // The graph clock's time at stream time 0 of a continuous picture, once a frame has passed.
    bool ClockZero(REFERENCE_TIME* pTime);
    // The input's format when it is PCM sound, else NULL; the bytes of that sound lasting
    // `duration`, in whole blocks (0 for anything else).
    const WAVEFORMATEX* PcmFormat();
    long PcmBytes(REFERENCE_TIME duration);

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
    // The graph clock's time at stream time 0 since the last start or resume, taken as the
    // earliest a sample arrived after its stream time (samples come late, never early).
    bool m_clockKnown;
    REFERENCE_TIME m_clockZero;
    // Sound: the picture to start with, the graph clock's time at the first run since streaming
    // started, the sound left out before the picture's start (worked out at the first sample)
    // and the bytes left out of the sample being passed.
    CFrameGate* m_pPicture;
    bool m_runClockKnown;
    REFERENCE_TIME m_runClock;
    bool m_leadPending;
    REFERENCE_TIME m_lead;
    long m_skipBytes;
};
