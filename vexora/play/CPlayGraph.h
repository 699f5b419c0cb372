// The DirectShow graph that plays one source. AVI, WAV and ASF files are read by the toolkit's
// own AVI and ASF source filters; a disc (a VIDEO_TS folder or its VIDEO_TS.IFO), where discs are
// played, by the platform's DVD navigator; anything else by the platform's source for the name.
// Every output stream of the source is rendered by the graph's own connection logic, which finds
// decoders through their registered pin media types; the picture where CPictureRenderer says, the
// closed captions as CPlayCaptions does. What renders and what does not is kept as stream masks,
// with the subtype and FOURCC of a stream that found no way to a renderer. The selected effect
// chains go between each decoded stream and its renderer. The picture's renderer draws into the
// caller's window. A fresh graph is built for every source, so no event of an earlier source can
// reach the new one.
#pragma once

#include <streams.h>

#include <functional>
#include <string>
#include <vector>

#include "CPictureRepainter.h"
#include "CPlayCaptions.h"
#include "ComPtr.h"
#include "VexoraValues.h"

class CProcessorList;
class CRendererList;

// The effect chains an open puts on the decoded sound and picture (none when null).
struct PlayEffects
{
    CProcessorList* audio = NULL;
    CProcessorList* video = NULL;
};

struct UnrenderedStreams
{
    long mask = 0;
    GUID videoSubtype = GUID_NULL;
    GUID audioSubtype = GUID_NULL;
    DWORD videoFourCC = 0;
};

class CPlayGraph
{
public:
    CPlayGraph() = default;
    ~CPlayGraph();
    CPlayGraph(const CPlayGraph&) = delete;
    CPlayGraph& operator=(const CPlayGraph&) = delete;

    // Whether a disc name opens the platform's DVD navigator (off: a disc is opened as any other
    // name).
    void PlayDiscs(bool on) { m_discs = on; }
    // Where the navigator's disc events (code and first parameter) go when the graph's events are
    // drained rather than read by a watcher.
    void SetDiscEventSink(std::function<void(long, LONG_PTR)> sink) { m_discEvents = std::move(sink); }
    // Whether an event code is one of the navigator's disc events.
    static bool IsDiscEvent(long code);

    // Builds the graph for the source, with the sound renderer given (the graph's own choice
    // when null) and, for a MIDI source, the renderer chosen in the MIDI collection (the
    // graph's own choice when there is no collection or its choice cannot be made);
    // VFW_E_CANNOT_RENDER when no stream renders (the masks still tell what was found). Partly
    // rendered sources succeed. MIDI counts as sound in the masks. The caption decoder, when
    // captions render, starts with its drawing on or off as `captions` says.
    HRESULT Open(const std::wstring& source, const PlayEffects& effects, IBaseFilter* pSoundRenderer = NULL,
                 CRendererList* pMidiRenderers = NULL, bool captions = false);
    // Stops the graph and lets go of every filter.
    void Teardown();

    bool IsOpen() const { return static_cast<bool>(m_graph); }
    // The stream masks stay after a teardown until the next open or this.
    void ForgetStreams();
    long RenderedMask() const { return m_rendered; }
    const UnrenderedStreams& Unrendered() const { return m_unrendered; }
    bool IsDV() const { return m_dv; }
    // The DVD navigator of an open disc (none for other sources).
    IBaseFilter* Navigator() const { return m_navigator.Get(); }

    HRESULT Run();
    // A paused graph's picture is a still (RepaintHeldPicture).
    HRESULT Pause();
    HRESULT Stop();
    // Whether a state change is still under way.
    bool IsChanging() const;
    // Takes every event queued so far, so no completion of an earlier run is read later; the disc
    // events among them go to the disc event sink.
    void DrainEvents();
    IMediaEventEx* Events() const { return m_events.Get(); }
    // The graph itself, for what the control does not report (the renderers' own figures).
    IGraphBuilder* Graph() const { return m_graph.Get(); }

    // Media time positions (100 ns units). A seek also says where the streams end: a run ends
    // there.
    REFERENCE_TIME Duration() const;
    HRESULT Seek(REFERENCE_TIME position, REFERENCE_TIME stop);
    // For a paused graph: seeks, so the picture at the position is delivered again to show in the
    // picture's window, and returns at once: the picture's decoding never holds up the caller (the
    // window's thread, in a layout change). The platform's renderer draws a paused picture as it
    // arrives, from the streaming thread, and paints nothing of it when its window is painted; what
    // it drew reaches the screen once the window's own thread paints the window again (a paused
    // picture stayed black until then): RepaintHeldPicture has that done while the picture may be
    // on its way.
    HRESULT ShowStill(REFERENCE_TIME position, REFERENCE_TIME stop);
    // Now and then, from any thread (the control's progress tick): while the picture ShowStill last
    // asked for, or a pause brought, may still be on its way, the picture's window and its children
    // are painted again by the window's own thread (CPictureRepainter): at every call for the first
    // seconds, when a picture comes (a large one decoded from a far key frame on a busy machine
    // took up to 3 s), then once a second up to a minute. The renderer is not asked whether the
    // picture has come: the platform's renderer tells it by nothing safe (its own state stays
    // complete through a paused seek; a copy of its picture may be refused always, and faulted for
    // a top-down picture smaller than a bitmap header). A run, a stop and the window's going end
    // the repaints. Never waits.
    void RepaintHeldPicture();
    HRESULT SetRate(double rate);
    DWORD SeekingCapabilities() const;
    // The time of one video frame (0 without video).
    REFERENCE_TIME FrameTime() const;

    // Turns the caption decoder's drawing on or off, in any state of the graph; S_FALSE when no
    // captions render (CPlayCaptions).
    HRESULT ShowCaptions(bool on);

    // Sound: IBasicAudio values (E_NOINTERFACE without a sound renderer).
    HRESULT SetVolume(long volume);
    HRESULT SetBalance(long balance);

    // Video: shows the picture in the window (NULL hides it), filling it when stretched and
    // keeping the picture's proportions otherwise; the captions' own window, when shown, goes over
    // the picture's lower part, as wide as the picture and in its own proportions. The mouse and
    // keyboard messages of the picture's window go to `drain` when there is one (else to the
    // picture's window itself).
    HRESULT AttachWindow(HWND window, bool stretch, HWND drain = NULL);
    HRESULT VideoSize(long& width, long& height) const;
    // A DV source's decoded picture size: one of the DV decoder's resolutions (1000 full to
    // 1003 DC), or 0 for the one it had at open. The decoder's output is connected again so the
    // renderer takes the new size; the graph is left stopped.
    HRESULT SetDVResolution(long resolution);

private:
    HRESULT AddSource(const std::wstring& source, ComPtr<IBaseFilter>& filter);
    // Renders the source's first output of each kind and every output of other kinds, the captions
    // last; answers the outputs left out.
    std::vector<ComPtr<IPin>> RenderSourcePins(IBaseFilter* pSource);
    // The rendered mask and the unrendered streams, the outputs left out on purpose aside.
    void ClassifyRenderers(const std::vector<ComPtr<IPin>>& leftOut);
    // Puts the chain between the renderer of the major type and what feeds it; without the
    // chain again when that fails.
    HRESULT InsertEffects(CProcessorList* pChain, const GUID& majorType);
    void RemoveChain(CProcessorList& chain);
    void NoteUnrendered(const AM_MEDIA_TYPE& type);
    // A still picture is on its way, or just came: its window is to be painted again
    // (RepaintHeldPicture).
    void AwaitStill();

    bool m_discs = false;
    std::function<void(long, LONG_PTR)> m_discEvents;
    ComPtr<IGraphBuilder> m_graph;
    ComPtr<IBaseFilter> m_navigator;
    ComPtr<IMediaControl> m_control;
    ComPtr<IMediaEventEx> m_events;
    ComPtr<IMediaSeeking> m_seeking;
    ComPtr<IVideoWindow> m_videoWindow;
    // The window the picture is shown in (null: none).
    HWND m_pictureWindow = NULL;
    // Whether a still picture was asked for again and its window is still to be painted, since
    // when, and when it was last painted (the system's milliseconds).
    bool m_stillAsked = false;
    ULONGLONG m_stillAskedAt = 0;
    ULONGLONG m_stillPainted = 0;
    CPictureRepainter m_repainter;
    CPlayCaptions m_captions;
    // The renderer of the picture: the graph's own video interfaces may answer for the one that
    // draws the captions.
    ComPtr<IBaseFilter> m_pictureRenderer;
    long m_rendered = 0;
    UnrenderedStreams m_unrendered;
    bool m_dv = false;
    int m_dvOpenResolution = 0;
};
