// The capture pin of CWaveInSource. Its format is PCM, chosen through IAMStreamConfig from
// 8, 11.025, 22.05 and 44.1 kHz, 8 or 16 bits, mono or stereo (default 22.05 kHz, 16-bit,
// mono); IKsPropertySet names it a capture pin. Samples hold 100 ms of sound, stamped from
// the count of samples delivered since the stream started. Where the source pads a late start,
// the stream begins with silence for the time between the start of the run and the start of
// the first sound. An ended recording's stream lasts until the end's moment: the worker
// delivers the sound up to it as the device hands it over, then stops the device and delivers
// end of stream. The worker never takes the filter's state lock: a thread that stops the filter
// holds that lock while it waits for the worker to end.
#pragma once

#include <streams.h>

#include "CWaveInRecorder.h"

class CWaveInSource;

class CWaveInPin : public CSourceStream, public IAMStreamConfig, public IKsPropertySet
{
public:
    CWaveInPin(HRESULT* phr, CWaveInSource* pSource);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT GetMediaType(CMediaType* pmt) override;
    HRESULT CheckMediaType(const CMediaType* pmt) override;
    HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pRequest) override;

    // Starts and pauses the device with the graph.
    HRESULT Run(REFERENCE_TIME tStart) override;
    HRESULT PauseRecording();
    // Ends the recording now: a stream that pads a late start lasts until this moment. The
    // worker delivers the sound up to it (after the silence of a late start; silence up to it
    // when no sound has come), as the device hands it over, then stops the device and delivers
    // end of stream; another stream ends with what the device holds now. S_FALSE when no stream
    // runs or it was ended before.
    HRESULT EndRecording();
    // Waits until the worker delivers nothing more (an ended recording's end of stream has gone
    // down, or the worker left its loop); false on time-out.
    bool WaitForRecordingEnd(DWORD timeoutMs);

    // IAMStreamConfig
    STDMETHODIMP SetFormat(AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP GetFormat(AM_MEDIA_TYPE** ppmt) override;
    STDMETHODIMP GetNumberOfCapabilities(int* piCount, int* piSize) override;
    STDMETHODIMP GetStreamCaps(int iIndex, AM_MEDIA_TYPE** ppmt, BYTE* pSCC) override;

    // IKsPropertySet: the pin category only.
    STDMETHODIMP Set(REFGUID guidPropSet, DWORD dwPropID, LPVOID pInstanceData, DWORD cbInstanceData, LPVOID pPropData,
                     DWORD cbPropData) override;
    STDMETHODIMP Get(REFGUID guidPropSet, DWORD dwPropID, LPVOID pInstanceData, DWORD cbInstanceData, LPVOID pPropData,
                     DWORD cbPropData, DWORD* pcbReturned) override;
    STDMETHODIMP QuerySupported(REFGUID guidPropSet, DWORD dwPropID, DWORD* pTypeSupport) override;

protected:
    HRESULT FillBuffer(IMediaSample*) override { return E_UNEXPECTED; }
    HRESULT OnThreadCreate() override;
    HRESULT OnThreadDestroy() override;
    HRESULT DoBufferProcessingLoop() override;

private:
    DWORD SampleBytes() const;
    // The time the device has recorded (performance counter ticks, the runs only), under
    // m_csRecorder.
    LONGLONG RecordedTicks() const;
    // Performance counter ticks as whole frames of the pin's format.
    LONGLONG FramesOfTicks(LONGLONG ticks) const;
    // Where an ended recording's stream ends (frames; the largest value where it ends with what
    // the device holds), or -1 while it is not ended.
    LONGLONG EndFrame();
    HRESULT DeliverRecorded();
    // Before the first sound, where the source pads a late start: silence for the time from the
    // start of the run to the start of the sound the device has recorded so far (an ended
    // recording's stream holds no more than its end).
    HRESULT DeliverLeadingSilence();
    // The bytes at the start of a buffer of `length` bytes that would put the stream ahead of the
    // time recorded, taken back from the silence padded before the first sound.
    DWORD BytesAheadOfTheClock(DWORD length);
    // After a buffer or a wake-up of an ended recording: once its stream reaches the end (or the
    // device, stopped, hands over no more), stops the device and delivers end of stream.
    HRESULT ContinueEnding(bool drained);
    HRESULT DeliverSilence(LONGLONG frames);
    // Delivers `length` bytes of `pData`, or of silence where pData is NULL.
    HRESULT DeliverSample(const BYTE* pData, DWORD length);

    CWaveInSource* m_pSource;
    WAVEFORMATEX m_format;
    CCritSec m_csRecorder;
    CWaveInRecorder m_recorder;
    bool m_recorderOpen;
    LONGLONG m_framesDelivered;
    // The worker's own: whether the first sound is still to come and is to be preceded by
    // silence (set as the worker starts), and whether the stream has ended.
    bool m_awaitingFirstSound;
    bool m_streamEnded;
    // The worker's own: the frames of padded silence that sound arriving ahead of the clock may
    // still take back.
    LONGLONG m_paddedFrames;
    // Set while the worker delivers nothing more: outside its delivery loop, or once the stream
    // has ended.
    CAMEvent m_deliveryDone;
    // Guarded by m_csRecorder: the ticks recorded before the current run, the performance
    // counter's reading at its start and at the device's stop since (0 while it records), and
    // whether the recording has ended and where (ticks recorded; -1 where it ends with what the
    // device holds).
    LONGLONG m_ticksBeforeRun;
    LONGLONG m_runStartCount;
    LONGLONG m_stopCount;
    bool m_ending;
    LONGLONG m_endTicks;
};

// A PCM media type.
HRESULT MakePcmMediaType(CMediaType* pmt, const WAVEFORMATEX& format);
