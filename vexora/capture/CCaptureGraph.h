// The DirectShow graph of one preview or capture run. Video goes from the device through a
// frame gate and the video compressor (with the RGB24 converter put before a compressor that
// does not take the device's format) into the AVI or ASF writer; sound from a waveIn source
// through its gate and the audio compressor (an ACM codec or a DirectShow filter) into the AVI,
// ASF or WAV writer. With a preview the device's picture goes to a video renderer shown in the preview
// window, split off the recorded stream by a CPreviewTee during a capture. A preview run
// without a recording may also play the waveIn device's sound on an audio renderer, from one of
// three taps: as it comes in; as the recording takes it in (its format, after the effect stage,
// which holds no sound effects in a capture); or through the audio compressor and the
// compressed sound's decoder back to PCM, so the user hears what the recording will sound like. The device, compressor and renderer filters belong to the caller; the graph adds
// them for its run and removes them again when it is torn down.
#pragma once

#include <streams.h>

#include <string>

#include "CFrameGate.h"
#include "ComPtr.h"
#include "GraphPins.h"

class CAviMux;
class CWaveInSource;

struct CaptureGraphPlan
{
    IBaseFilter* videoDevice = NULL;
    IBaseFilter* videoCompressor = NULL;
    // Sound: from this waveIn device (-1 none), compressed by the ACM codec of the tag or by
    // the filter (neither: PCM).
    int waveInDevice = -1;
    // The PCM format the source records (a zero tag: the source's default).
    WAVEFORMATEX audioFormat = {};
    WORD acmFormatTag = 0;
    IBaseFilter* audioCompressor = NULL;
    // Video preview in this window (none when null).
    HWND previewWindow = NULL;
    long previewSizeMode = 0;
    // Sound preview of a run without a recording: the waveIn device's sound played by this
    // renderer (none when null), from this tap (AudioPreviewTap). The input tap leaves the
    // format and the compressor out of the plan; the output tap needs the compressor.
    IBaseFilter* audioRenderer = NULL;
    long audioPreviewTap = 0;
    // Recording: target format and file (no recording when the path is empty).
    std::wstring path;
    long format = 0;
    long masterStream = -1;
    long interleave = 0;
    GatePolicy policy = GatePolicy::Continuous;
    REFERENCE_TIME frameDelay = 0;
};

class CCaptureGraph
{
public:
    CCaptureGraph() = default;
    ~CCaptureGraph();
    CCaptureGraph(const CCaptureGraph&) = delete;
    CCaptureGraph& operator=(const CCaptureGraph&) = delete;

    HRESULT Build(const CaptureGraphPlan& plan);
    HRESULT Pause();
    HRESULT Run();
    HRESULT Stop();
    // Ends the recorded streams where the stop comes, so that what was recorded up to now is
    // written and both last until then; then Stop. The picture ends at its gate, with the frames
    // its device had yet to deliver written as dropped; the sound ends at its device, which
    // records on until the sound of the stop's moment, still on its way (up to a buffer's length,
    // longer on a busy machine), has reached the file.
    void EndStreams();
    // Stops the graph and takes every filter out of it.
    void Teardown();

    bool IsBuilt() const { return static_cast<bool>(m_graph); }
    bool IsRecording() const { return m_recording; }
    IMediaEventEx* Events() const { return m_events.Get(); }
    CFrameGate* VideoGate() const { return m_pVideoGate; }
    CFrameGate* AudioGate() const { return m_pAudioGate; }
    // Places the preview picture in the window for the size mode.
    void LayoutPreview(long sizeMode);

private:
    HRESULT AddFilter(IBaseFilter* pFilter, LPCWSTR name);
    HRESULT AddOwnFilter(CUnknown* pObject, LPCWSTR name, ComPtr<IBaseFilter>& filter);
    HRESULT Connect(IPin* pOut, IBaseFilter* pTo);
    // Adds a frame gate behind out; out becomes the gate's output.
    HRESULT AddGate(LPCWSTR name, CFrameGate*& pGate, ComPtr<IBaseFilter>& filter, ComPtr<IPin>& out);
    HRESULT ConnectVideo(const CaptureGraphPlan& plan, IBaseFilter* pSink);
    HRESULT ConnectAudio(const CaptureGraphPlan& plan, IBaseFilter* pSink);
    HRESULT AddPreview(IPin* pPreviewPin, const CaptureGraphPlan& plan);
    // Adds the waveIn source of the plan's device; `source` holds it and, where asked, *ppSource
    // points at it.
    HRESULT AddWaveInSource(const CaptureGraphPlan& plan, ComPtr<IBaseFilter>& source, CWaveInSource** ppSource,
                            IPin** ppOut);
    // Puts the plan's audio compressor behind out (nothing without one); out becomes its output.
    HRESULT AddAudioCompressor(const CaptureGraphPlan& plan, ComPtr<IPin>& out);
    // The compressor and the decoder of what it makes behind out; out becomes the decoded PCM.
    HRESULT AddCompressionRoundTrip(const CaptureGraphPlan& plan, ComPtr<IPin>& out);
    HRESULT AddSoundPreview(const CaptureGraphPlan& plan);
    // Runs the graph on a system clock of its own that keeps a periodic advise.
    HRESULT UseOwnClock();
    HRESULT UnclockSoundPreview(IBaseFilter* pRenderer);
    HRESULT CreateSink(const CaptureGraphPlan& plan, ComPtr<IBaseFilter>& sink);
    HRESULT ConfigureAviSink(const CaptureGraphPlan& plan, IBaseFilter* pSink);

    ComPtr<IGraphBuilder> m_graph;
    ComPtr<IMediaControl> m_control;
    ComPtr<IMediaEventEx> m_events;
    ComPtr<IVideoWindow> m_videoWindow;
    ComPtr<IBaseFilter> m_videoGateFilter;
    ComPtr<IBaseFilter> m_audioGateFilter;
    CFrameGate* m_pVideoGate = NULL;
    CFrameGate* m_pAudioGate = NULL;
    // The recorded sound's source, and the AVI writer (none for another target).
    ComPtr<IBaseFilter> m_soundSourceFilter;
    CWaveInSource* m_pSoundSource = NULL;
    ComPtr<IBaseFilter> m_aviMuxFilter;
    CAviMux* m_pAviMux = NULL;
    HWND m_previewWindow = NULL;
    bool m_recording = false;
    // The graph's clock and the semaphore its periodic advise signals.
    ComPtr<IReferenceClock> m_clock;
    HANDLE m_clockTicks = NULL;
};
