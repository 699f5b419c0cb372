/*
 * Builds a DirectShow graph for one source, plays it and shows its picture in a window of the
 * caller's. Open adds the source and chosen renderers, renders the source's pins, inserts the
 * effects and finally walks the finished graph to record what plays and which filter draws the
 * picture. The window, size and still-picture methods rely on that record, m_rendered and
 * m_pictureRenderer. Run, Pause, Stop and Seek act on the graph's own interfaces, which Teardown
 * releases before the next source is opened. While a still is awaited, RepaintHeldPicture has to
 * be called repeatedly.
 */
#include "CPlayGraph.h"

#include <algorithm>
#include <cwctype>
#include <vector>

#include "CPictureRenderer.h"
#include "CProcessorList.h"
#include "CRendererList.h"
#include "DiscSource.h"
#include "GraphFilters.h"
#include "GraphPins.h"
#include "MixingRenderer.h"
#include "PreviewLayout.h"
#include "ProcessorChain.h"
#include "ToolkitFileSource.h"

namespace {

// Preview layout modes used for the picture: the picture's proportions, or the whole window.
const long kLayoutFit = 0;
const long kLayoutStretch = 1;
// The repaints of a still picture's window: at every call this long, then once in this long, up
// to the last.
const ULONGLONG kStillRepaintsEveryCallMs = 3000;
const ULONGLONG kStillRepaintsSparseMs = 1000;
const ULONGLONG kStillRepaintsLastMs = 60000;

// Only the text is lowered, so the ending must be given in lower case. For "A.AVI" and ".avi" the
// comparison starts at index 5 - 4 = 1.
bool EndsWithNoCase(const std::wstring& text, const wchar_t* ending)
{
    const std::wstring tail(ending);
    if (text.size() < tail.size())
    {
        return false;
    }
    for (size_t i = 0; i < tail.size(); ++i)
    {
        if (std::towlower(text[text.size() - tail.size() + i]) != tail[i])
        {
            return false;
        }
    }
    return true;
}

bool IsMidiType(const AM_MEDIA_TYPE& type)
{
    // MIDI data comes from a file source as a byte stream of the MIDI subtype.
    return type.majortype == MEDIATYPE_Midi || type.subtype == MEDIATYPE_Midi;
}

// Reads the types the source's output pins offer, before anything is connected, so that Open
// creates a MIDI renderer only when there is something for it to play.
bool OffersMidi(IBaseFilter* pFilter)
{
    for (const ComPtr<IPin>& pin : FilterPins(pFilter, PINDIR_OUTPUT))
    {
        ComPtr<IEnumMediaTypes> types;
        if (FAILED(pin->EnumMediaTypes(types.Receive())))
        {
            continue;
        }
        AM_MEDIA_TYPE* pType = NULL;
        while (types->Next(1, &pType, NULL) == S_OK)
        {
            const bool midi = IsMidiType(*pType);
            // The enumerator allocates each type for the caller, so it is freed before the early
            // return too.
            DeleteMediaType(pType);
            if (midi)
            {
                return true;
            }
        }
    }
    return false;
}

// Maps a media type to one stream bit. MIDI counts as audio, and interleaved DV, which carries
// picture and sound together, counts as video. The test for MIDI comes first because a file source
// may give it a major type that would otherwise fall through to the other streams.
long StreamBit(const AM_MEDIA_TYPE& type)
{
    const GUID& majorType = type.majortype;
    if (majorType == MEDIATYPE_Audio || IsMidiType(type))
    {
        return VexoraPlayAudioStream;
    }
    if (majorType == MEDIATYPE_Video || majorType == MEDIATYPE_Interleaved)
    {
        return VexoraPlayVideoStream;
    }
    if (majorType == MEDIATYPE_Text || majorType == MEDIATYPE_AUXLine21Data)
    {
        return VexoraPlayCaptionStream;
    }
    return VexoraPlayOtherStream;
}

// Whether the stream reaching the input was drawn from closed captions: a filter on its way up
// takes Line 21 data. The caption decoder's picture goes to a video renderer like any other.
bool CarriesCaptions(IPin* pInput)
{
    ComPtr<IPin> feed;
    PIN_INFO info = {};
    // An unconnected input ends the climb here. A source ends it as well, having no inputs for the
    // loop below to visit.
    if (FAILED(pInput->ConnectedTo(feed.Receive())) || FAILED(feed->QueryPinInfo(&info)) || info.pFilter == NULL)
    {
        return false;
    }
    // QueryPinInfo has already added a reference to the filter. Writing the raw pointer into the
    // ComPtr takes that reference over without adding another, and it is released on return.
    ComPtr<IBaseFilter> owner;
    *owner.Receive() = info.pFilter;
    for (const ComPtr<IPin>& input : FilterPins(owner.Get(), PINDIR_INPUT))
    {
        AM_MEDIA_TYPE type = {};
        if (FAILED(input->ConnectionMediaType(&type)))
        {
            continue;
        }
        const bool captions = type.majortype == MEDIATYPE_AUXLine21Data;
        FreeMediaType(type);
        if (captions || CarriesCaptions(input.Get()))
        {
            return true;
        }
    }
    return false;
}

bool IsDVType(const AM_MEDIA_TYPE& type)
{
    return type.majortype == MEDIATYPE_Interleaved || type.subtype == MEDIASUBTYPE_dvsd ||
           type.subtype == MEDIASUBTYPE_dvhd || type.subtype == MEDIASUBTYPE_dvsl;
}

// Returns the first filter that has the DV decoder interface and fills in that interface as well.
// An empty result means the graph has no such decoder.
ComPtr<IBaseFilter> DVDecoderOf(IGraphBuilder* pGraph, ComPtr<IIPDVDec>& decoder)
{
    for (const ComPtr<IBaseFilter>& filter : GraphFilters(pGraph))
    {
        if (SUCCEEDED(filter.As(IID_IIPDVDec, decoder)))
        {
            return filter;
        }
    }
    return ComPtr<IBaseFilter>();
}

} // namespace

CPlayGraph::~CPlayGraph()
{
    Teardown();
}

bool CPlayGraph::IsDiscEvent(long code)
{
    // The navigator's events are numbered after the DVD event base, 0x100.
    const long base = 0x100;
    // Both ends are exclusive, so codes 0x101 to 0x1FF count as the disc's.
    return code > base && code < base + 0x100;
}

// Chooses one of three ways in: the DVD navigator for a disc folder when discs are enabled, the
// toolkit's own source for AVI, WAV and ASF paths, and the graph's choice of source filter for the
// rest. In each case the filter is already in the graph when this succeeds.
HRESULT CPlayGraph::AddSource(const std::wstring& source, ComPtr<IBaseFilter>& filter)
{
    if (m_discs && !DiscFolderOf(source).empty())
    {
        HRESULT hr = CreateDvdNavigator(source, filter.Receive());
        if (SUCCEEDED(hr))
        {
            hr = m_graph->AddFilter(filter.Get(), L"DVD Navigator");
        }
        if (SUCCEEDED(hr))
        {
            // Kept only once the graph has accepted the filter, so m_navigator never refers to one
            // outside the graph.
            m_navigator = filter;
        }
        return hr;
    }
    if (!EndsWithNoCase(source, L".avi") && !EndsWithNoCase(source, L".wav") && !IsAsfPath(source))
    {
        return m_graph->AddSourceFilter(source.c_str(), L"Source", filter.Receive());
    }
    HRESULT hr = CreateToolkitFileSource(source, filter);
    if (SUCCEEDED(hr))
    {
        hr = m_graph->AddFilter(filter.Get(), L"Source");
    }
    return hr;
}

// ClassifyRenderers and NoteUnrendered only add bits to these masks, so they must be cleared
// before a new source or the previous one's streams would still be reported.
void CPlayGraph::ForgetStreams()
{
    m_rendered = 0;
    m_unrendered = UnrenderedStreams();
    m_dv = false;
    m_dvOpenResolution = 0;
}

HRESULT CPlayGraph::Open(const std::wstring& source, const PlayEffects& effects, IBaseFilter* pSoundRenderer,
                         CRendererList* pMidiRenderers, bool captions)
{
    // The old graph goes first, so its window and filters are released before the new source is
    // touched, and a failed Open leaves nothing playing.
    Teardown();
    ForgetStreams();
    HRESULT hr = CoCreateInstance(CLSID_FilterGraph, NULL, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                  reinterpret_cast<void**>(m_graph.Receive()));
    if (SUCCEEDED(hr))
    {
        hr = m_graph.As(IID_IMediaControl, m_control);
    }
    if (SUCCEEDED(hr))
    {
        hr = m_graph.As(IID_IMediaEventEx, m_events);
    }
    if (SUCCEEDED(hr))
    {
        hr = m_graph.As(IID_IMediaSeeking, m_seeking);
    }
    ComPtr<IBaseFilter> sourceFilter;
    if (SUCCEEDED(hr))
    {
        hr = AddSource(source, sourceFilter);
    }
    // A renderer in the graph is the one its connection logic tries first.
    std::vector<ComPtr<IBaseFilter>> chosen;
    if (SUCCEEDED(hr) && pSoundRenderer != NULL)
    {
        // Remembered so that it can be removed after rendering if no stream was connected to it.
        chosen.push_back(ComPtr<IBaseFilter>(pSoundRenderer));
        hr = m_graph->AddFilter(pSoundRenderer, L"Sound Renderer");
    }
    ComPtr<IBaseFilter> midiRenderer;
    // The conditions run in order: the source is asked for MIDI only when a list was given, and
    // the renderer is created only if the source offers it. A renderer that cannot be created does
    // not fail Open; the graph may still find one by itself.
    if (SUCCEEDED(hr) && pMidiRenderers != NULL && OffersMidi(sourceFilter.Get()) &&
        SUCCEEDED(pMidiRenderers->CreateSelectedRenderer(midiRenderer.Receive())))
    {
        chosen.push_back(midiRenderer);
        hr = m_graph->AddFilter(midiRenderer.Get(), L"MIDI Renderer");
    }
    if (FAILED(hr))
    {
        Teardown();
        return hr;
    }
    const std::vector<ComPtr<IPin>> leftOut = RenderSourcePins(sourceFilter.Get());
    // A chosen renderer that found nothing to play goes again.
    for (const ComPtr<IBaseFilter>& renderer : chosen)
    {
        if (!HasConnectedInput(renderer.Get()))
        {
            m_graph->RemoveFilter(renderer.Get());
        }
    }
    // Effects need a finished connection to split, so they follow rendering. They precede
    // ClassifyRenderers so that it records the graph as it will play.
    InsertEffects(effects.audio, MEDIATYPE_Audio);
    InsertEffects(effects.video, MEDIATYPE_Video);
    ClassifyRenderers(leftOut);
    // Single streams may fail without failing Open; it gives up only when not one stream reached a
    // renderer.
    if (m_rendered == 0)
    {
        Teardown();
        return VFW_E_CANNOT_RENDER;
    }
    ComPtr<IIPDVDec> dvDecoder;
    // The decoder's initial resolution is kept so that SetDVResolution(0) can restore it. The
    // decoder is looked for only if a DV connection was seen.
    if (m_dv && DVDecoderOf(m_graph.Get(), dvDecoder) && FAILED(dvDecoder->get_IPDisplay(&m_dvOpenResolution)))
    {
        m_dvOpenResolution = 0;
    }
    // A decoder that refuses the state keeps its own; a later change of the flag reports it.
    m_captions.Show(captions);
    // Zero turns event notification on; the events are collected by DrainEvents.
    m_events->SetNotifyFlags(0);
    return S_OK;
}

std::vector<ComPtr<IPin>> CPlayGraph::RenderSourcePins(IBaseFilter* pSource)
{
    // One picture and one sound play: of several streams of a kind, the first. A file may name any
    // number of streams, and a renderer with a window of its own for each would swamp the player.
    bool videoTaken = false;
    bool audioTaken = false;
    ComPtr<IPin> captionPin;
    std::vector<ComPtr<IPin>> leftOut;
    std::vector<ComPtr<IPin>> toRender;
    // The pins are taken first: rendering adds filters and pins.
    for (const ComPtr<IPin>& pin : FilterPins(pSource, PINDIR_OUTPUT))
    {
        CMediaType type;
        const bool typed = SUCCEEDED(PreferredType(pin.Get(), type));
        if (typed)
        {
            const bool captions = *type.Type() == MEDIATYPE_AUXLine21Data;
            // Types other than plain video and audio have no limit here and are passed on to be
            // rendered. A pin without a preferred type is treated the same way.
            bool* taken = *type.Type() == MEDIATYPE_Video   ? &videoTaken
                          : *type.Type() == MEDIATYPE_Audio ? &audioTaken
                                                            : NULL;
            if ((taken != NULL && *taken) || (captions && captionPin))
            {
                leftOut.push_back(pin);
                continue;
            }
            if (taken != NULL)
            {
                *taken = true;
            }
            if (captions)
            {
                // Held back because the captions can be joined to the picture only after the
                // picture has found its renderer.
                captionPin = pin;
                continue;
            }
        }
        toRender.push_back(pin);
    }
    // The caption decoder draws a frame-sized picture on a key colour, to be laid over the picture
    // by a renderer that takes it as a second input. Such a renderer is told so before anything
    // connects to it; in the graph, it is the first the picture is offered to.
    ComPtr<IBaseFilter> decoder;
    ComPtr<IBaseFilter> mixer;
    // Each step runs only if the one before succeeded. Without a decoder no mixer is made, and the
    // caption pin stays unconnected. With a decoder but no mixer, the captions are still rendered,
    // apart from the picture.
    if (captionPin && SUCCEEDED(CPlayCaptions::CreateDecoder(decoder)) &&
        SUCCEEDED(CreateMixingRenderer(2, mixer.Receive())) &&
        FAILED(m_graph->AddFilter(mixer.Get(), L"Video Renderer")))
    {
        mixer.Reset();
    }
    const CPictureRenderer pictures(m_graph.Get());
    for (const ComPtr<IPin>& pin : toRender)
    {
        CMediaType type;
        const bool typed = SUCCEEDED(PreferredType(pin.Get(), type));
        // The picture goes to the classic renderer, unless the captions are to be mixed into it.
        const bool picture = typed && *type.Type() == MEDIATYPE_Video && !mixer;
        // A failed first attempt is repeated through a converter, which needs the pin's type. The
        // second result is ignored, because a pin still unconnected is found by ClassifyRenderers.
        if (FAILED(picture ? pictures.RenderToClassic(pin.Get()) : m_graph->Render(pin.Get())) && typed)
        {
            pictures.RenderThroughConverter(pin.Get(), type);
        }
    }
    // A mixer the picture did not go to is no place for the captions alone.
    if (mixer && !HasConnectedInput(mixer.Get()))
    {
        m_graph->RemoveFilter(mixer.Get());
        mixer.Reset();
    }
    if (decoder)
    {
        // An empty mixer tells the caption object that there is no shared renderer to connect to.
        m_captions.Render(m_graph.Get(), captionPin.Get(), decoder.Get(), mixer.Get());
    }
    return leftOut;
}

HRESULT CPlayGraph::ShowCaptions(bool on)
{
    return m_captions.Show(on);
}

// Walks the finished graph once, collecting unconnected outputs as unrendered streams and the
// inputs of end filters as rendered ones. It goes by the connections rather than by the results of
// the render calls, so it also sees pins of splitters and decoders that the graph added itself.
void CPlayGraph::ClassifyRenderers(const std::vector<ComPtr<IPin>>& leftOut)
{
    const auto isLeftOut = [&](IPin* pPin) {
        return std::any_of(leftOut.begin(), leftOut.end(), [&](const ComPtr<IPin>& pin) { return pin.Get() == pPin; });
    };
    for (const ComPtr<IBaseFilter>& filter : GraphFilters(m_graph.Get()))
    {
        const std::vector<ComPtr<IPin>> outputs = FilterPins(filter.Get(), PINDIR_OUTPUT);
        for (const ComPtr<IPin>& output : outputs)
        {
            if (IsPinConnected(output.Get()) || isLeftOut(output.Get()))
            {
                continue;
            }
            ComPtr<IEnumMediaTypes> types;
            AM_MEDIA_TYPE* pType = NULL;
            // The first type offered stands for the whole pin; a pin that offers none is not
            // reported.
            if (SUCCEEDED(output->EnumMediaTypes(types.Receive())) && types->Next(1, &pType, NULL) == S_OK)
            {
                NoteUnrendered(*pType);
                DeleteMediaType(pType);
            }
        }
        // A filter with inputs and no outputs is where a stream ends: a renderer.
        long ends = 0;
        // The bits are gathered over all inputs before the filter is judged. A renderer mixing
        // picture and captions ends up with both bits, so it becomes the picture's renderer and is
        // not mistaken for a window of captions alone.
        for (const ComPtr<IPin>& input : FilterPins(filter.Get(), PINDIR_INPUT))
        {
            AM_MEDIA_TYPE type = {};
            if (FAILED(input->ConnectionMediaType(&type)))
            {
                continue;
            }
            // Checked on every connected input, not just on renderers, because DV data normally
            // ends at a decoder in mid-graph.
            m_dv = m_dv || IsDVType(type);
            if (outputs.empty())
            {
                ends |= CarriesCaptions(input.Get()) ? static_cast<long>(VexoraPlayCaptionStream) : StreamBit(type);
            }
            FreeMediaType(type);
        }
        // The picture's renderer is the first one of video beside the captions; one that draws the
        // captions alone shows them in a window of its own, one that draws both mixes them.
        if ((ends & VexoraPlayVideoStream) != 0 && !m_pictureRenderer)
        {
            m_pictureRenderer = filter;
        }
        if (ends == VexoraPlayCaptionStream)
        {
            m_captions.TakeOwnRenderer(filter.Get());
        }
        m_rendered |= ends;
    }
}

// Splits the first matching connection into a renderer and puts the whole chain in between.
// Returns S_FALSE when there is no effect to insert or no stream of the kind; Open ignores the
// result, so a failed effect does not stop the source from playing.
HRESULT CPlayGraph::InsertEffects(CProcessorList* pChain, const GUID& majorType)
{
    long count = 0;
    if (pChain == NULL || FAILED(pChain->get_Count(&count)) || count == 0)
    {
        return S_FALSE;
    }
    for (const ComPtr<IBaseFilter>& filter : GraphFilters(m_graph.Get()))
    {
        if (!FilterPins(filter.Get(), PINDIR_OUTPUT).empty())
        {
            continue;
        }
        for (const ComPtr<IPin>& input : FilterPins(filter.Get(), PINDIR_INPUT))
        {
            AM_MEDIA_TYPE type = {};
            if (FAILED(input->ConnectionMediaType(&type)))
            {
                continue;
            }
            // The captions reach a picture's renderer as video too, but no effect is meant for them.
            const bool matches = type.majortype == majorType && !CarriesCaptions(input.Get());
            FreeMediaType(type);
            ComPtr<IPin> feed;
            if (!matches || FAILED(input->ConnectedTo(feed.Receive())))
            {
                continue;
            }
            // DirectShow connections are held by both pins, and Disconnect releases only the one
            // it is given, so both ends must be disconnected.
            m_graph->Disconnect(feed.Get());
            m_graph->Disconnect(input.Get());
            ComPtr<IPin> chainOut;
            HRESULT hr = InsertProcessorChain(m_graph.Get(), feed.Get(), *pChain, chainOut.Receive());
            if (SUCCEEDED(hr))
            {
                hr = m_graph->Connect(chainOut.Get(), input.Get());
            }
            if (FAILED(hr))
            {
                // The chain's filters are taken out first, which frees both pins, and then the
                // direct connection is restored so that the stream plays without effects.
                RemoveChain(*pChain);
                m_graph->Connect(feed.Get(), input.Get());
            }
            return hr;
        }
    }
    return S_FALSE;
}

// Also copes with a chain that was only partly inserted: the result of each removal is ignored, so
// a filter that is not in the graph does not stop the loop.
void CPlayGraph::RemoveChain(CProcessorList& chain)
{
    long count = 0;
    chain.get_Count(&count);
    for (long i = 0; i < count; ++i)
    {
        ComPtr<IBaseFilter> filter;
        if (SUCCEEDED(chain.GetFilter(i, filter.Receive())))
        {
            m_graph->RemoveFilter(filter.Get());
        }
    }
}

// The mask collects every kind seen, while a subtype is overwritten by the last stream of its
// kind.
void CPlayGraph::NoteUnrendered(const AM_MEDIA_TYPE& type)
{
    const long bit = StreamBit(type);
    m_unrendered.mask |= bit;
    if (bit == VexoraPlayAudioStream)
    {
        m_unrendered.audioSubtype = type.subtype;
    }
    else if (bit == VexoraPlayVideoStream)
    {
        m_unrendered.videoSubtype = type.subtype;
        // The block's size is checked before the cast, since a filter can declare the format and
        // supply a shorter block.
        const bool videoInfo =
            type.formattype == FORMAT_VideoInfo && type.pbFormat != NULL && type.cbFormat >= sizeof(VIDEOINFOHEADER);
        m_unrendered.videoFourCC =
            videoInfo ? reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat)->bmiHeader.biCompression
                      : type.subtype.Data1;
    }
}

// Does nothing harmful on an empty or half-built graph, as each step tests its pointer, so Open
// can call it at the start and on failure. The graph is stopped before its filters are removed.
void CPlayGraph::Teardown()
{
    if (m_control)
    {
        m_control->Stop();
    }
    m_captions.Teardown();
    m_pictureWindow = NULL;
    m_stillAsked = false;
    if (m_videoWindow)
    {
        // The video window must be hidden and given up by its owner before the renderer goes;
        // otherwise the owner could keep receiving its messages or be left with a dead child.
        m_videoWindow->put_Visible(OAFALSE);
        m_videoWindow->put_Owner(0);
        m_videoWindow.Reset();
    }
    if (m_graph)
    {
        RemoveEveryFilter(m_graph.Get());
    }
    m_navigator.Reset();
    m_pictureRenderer.Reset();
    m_seeking.Reset();
    m_events.Reset();
    m_control.Reset();
    m_graph.Reset();
}

HRESULT CPlayGraph::Run()
{
    if (!m_control)
    {
        return VFW_E_WRONG_STATE;
    }
    // A running graph brings its pictures itself.
    m_stillAsked = false;
    const HRESULT hr = m_control->Run();
    // A failed Run may leave some filters started, so the graph is stopped and then each filter,
    // to leave them all in one state.
    if (FAILED(hr))
    {
        m_control->Stop();
        StopEveryFilter(m_graph.Get());
    }
    return hr;
}

HRESULT CPlayGraph::Pause()
{
    if (!m_control)
    {
        return VFW_E_WRONG_STATE;
    }
    // May succeed while the change is still under way; IsChanging tells when it has finished.
    const HRESULT hr = m_control->Pause();
    if (FAILED(hr))
    {
        m_control->Stop();
        StopEveryFilter(m_graph.Get());
        return hr;
    }
    // The picture it holds, or the first it is delivered, is a still.
    AwaitStill();
    return hr;
}

HRESULT CPlayGraph::Stop()
{
    if (!m_control)
    {
        return S_OK;
    }
    m_stillAsked = false;
    const HRESULT hr = m_control->Stop();
    // Empties the queue so that events of the stopped playback are not taken for those of the next
    // run. Disc events among them still reach m_discEvents.
    DrainEvents();
    return hr;
}

bool CPlayGraph::IsChanging() const
{
    OAFilterState state = State_Stopped;
    // A timeout of zero makes this a poll that does not wait for the filters.
    return m_control && m_control->GetState(0, &state) == VFW_S_STATE_INTERMEDIATE;
}

void CPlayGraph::DrainEvents()
{
    if (!m_events)
    {
        return;
    }
    long code = 0;
    LONG_PTR param1 = 0;
    LONG_PTR param2 = 0;
    // The zero timeout ends the loop as soon as the queue is empty. Parameters are freed after the
    // callback, since they may hold memory the callback reads, and are freed for events nobody
    // handles too.
    while (m_events->GetEvent(&code, &param1, &param2, 0) == S_OK)
    {
        if (IsDiscEvent(code) && m_discEvents)
        {
            m_discEvents(code, param1);
        }
        m_events->FreeEventParams(code, param1, param2);
    }
}

// Answers 0 for no source, an unknown length and a negative one alike, so callers cannot tell
// these apart. Times are in units of 100 nanoseconds.
REFERENCE_TIME CPlayGraph::Duration() const
{
    LONGLONG duration = 0;
    if (!m_seeking || FAILED(m_seeking->GetDuration(&duration)) || duration < 0)
    {
        return 0;
    }
    return duration;
}

HRESULT CPlayGraph::Seek(REFERENCE_TIME position, REFERENCE_TIME stop)
{
    if (!m_seeking)
    {
        return VFW_E_WRONG_STATE;
    }
    // SetPositions takes pointers it may write through, so it is given copies. Both positions are
    // absolute; the stop is not a length counted from the start.
    LONGLONG current = position;
    LONGLONG end = stop;
    return m_seeking->SetPositions(&current, AM_SEEKING_AbsolutePositioning, &end, AM_SEEKING_AbsolutePositioning);
}

HRESULT CPlayGraph::ShowStill(REFERENCE_TIME position, REFERENCE_TIME stop)
{
    const HRESULT hr = Seek(position, stop);
    if (SUCCEEDED(hr))
    {
        AwaitStill();
    }
    return hr;
}

void CPlayGraph::AwaitStill()
{
    // Repaints are armed only when there is a window to repaint, so a pause before AttachWindow
    // asks for none.
    m_stillAsked = m_pictureWindow != NULL && m_pictureRenderer;
    m_stillAskedAt = GetTickCount64();
    // Zero makes the first call paint at once even if it comes after the dense phase, because the
    // time since painting is then the whole tick count.
    m_stillPainted = 0;
}

void CPlayGraph::RepaintHeldPicture()
{
    if (!m_stillAsked || m_pictureWindow == NULL || !m_pictureRenderer)
    {
        return;
    }
    const ULONGLONG now = GetTickCount64();
    const ULONGLONG asked = now - m_stillAskedAt;
    // Worked through: 2000 ms after the request every call repaints; at 10000 ms a call 400 ms
    // after the last repaint is skipped and one 1000 ms after it paints; at 60001 ms the request
    // is dropped.
    if (asked > kStillRepaintsLastMs)
    {
        m_stillAsked = false;
        return;
    }
    if (asked > kStillRepaintsEveryCallMs && now - m_stillPainted < kStillRepaintsSparseMs)
    {
        return;
    }
    m_stillPainted = now;
    m_repainter.Repaint(m_pictureWindow);
}

HRESULT CPlayGraph::SetRate(double rate)
{
    return m_seeking ? m_seeking->SetRate(rate) : VFW_E_WRONG_STATE;
}

DWORD CPlayGraph::SeekingCapabilities() const
{
    DWORD capabilities = 0;
    if (!m_seeking || FAILED(m_seeking->GetCapabilities(&capabilities)))
    {
        return 0;
    }
    return capabilities;
}

// Takes the first connected output whose video header states a frame time; 400000 means 25 frames
// a second. Zero means that no such header was found, so callers must not divide by it unchecked.
REFERENCE_TIME CPlayGraph::FrameTime() const
{
    if (!m_graph)
    {
        return 0;
    }
    for (const ComPtr<IBaseFilter>& filter : GraphFilters(m_graph.Get()))
    {
        for (const ComPtr<IPin>& output : FilterPins(filter.Get(), PINDIR_OUTPUT))
        {
            AM_MEDIA_TYPE type = {};
            if (FAILED(output->ConnectionMediaType(&type)))
            {
                continue;
            }
            REFERENCE_TIME frame = 0;
            if (type.formattype == FORMAT_VideoInfo && type.pbFormat != NULL &&
                type.cbFormat >= sizeof(VIDEOINFOHEADER))
            {
                frame = reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat)->AvgTimePerFrame;
            }
            FreeMediaType(type);
            if (frame > 0)
            {
                return frame;
            }
        }
    }
    return 0;
}

// The value is passed on as it is, in DirectShow's hundredths of a decibel from -10000 (silence)
// to 0 (full volume).
HRESULT CPlayGraph::SetVolume(long volume)
{
    ComPtr<IBasicAudio> audio;
    const HRESULT hr = m_graph ? m_graph.As(IID_IBasicAudio, audio) : E_NOINTERFACE;
    return SUCCEEDED(hr) ? audio->put_Volume(volume) : hr;
}

// Runs from -10000 to 10000, with 0 as the centre.
HRESULT CPlayGraph::SetBalance(long balance)
{
    ComPtr<IBasicAudio> audio;
    const HRESULT hr = m_graph ? m_graph.As(IID_IBasicAudio, audio) : E_NOINTERFACE;
    return SUCCEEDED(hr) ? audio->put_Balance(balance) : hr;
}

// Returns S_FALSE with both sizes 0 when no picture is rendered, which FAILED does not catch.
HRESULT CPlayGraph::VideoSize(long& width, long& height) const
{
    width = 0;
    height = 0;
    if ((m_rendered & VexoraPlayVideoStream) == 0)
    {
        return S_FALSE;
    }
    ComPtr<IBasicVideo> video;
    HRESULT hr = m_pictureRenderer.As(IID_IBasicVideo, video);
    if (SUCCEEDED(hr))
    {
        hr = video->GetVideoSize(&width, &height);
    }
    // The renderer reports a top-down picture's height as its bitmap header stores it, negative;
    // the picture is as tall either way.
    height = height < 0 ? -height : height;
    return hr;
}

HRESULT CPlayGraph::AttachWindow(HWND window, bool stretch, HWND drain)
{
    if ((m_rendered & VexoraPlayVideoStream) == 0)
    {
        return S_FALSE;
    }
    if (!m_videoWindow)
    {
        // Asked of the picture's renderer rather than of the graph, because the captions may have
        // a second video renderer in the same graph.
        const HRESULT hr = m_pictureRenderer.As(IID_IVideoWindow, m_videoWindow);
        if (FAILED(hr))
        {
            return hr;
        }
    }
    // A null window detaches: repaints end and the captions are taken off before the video window
    // is hidden and loses its owner.
    if (window == NULL)
    {
        m_pictureWindow = NULL;
        m_stillAsked = false;
        m_captions.Place(NULL, RECT());
        m_videoWindow->put_Visible(OAFALSE);
        return m_videoWindow->put_Owner(0);
    }
    // The order matters: the window gets its parent, then the child style, and is shown only once
    // it has been placed, so it does not flash up elsewhere.
    HRESULT hr = m_videoWindow->put_Owner(reinterpret_cast<OAHWND>(window));
    if (SUCCEEDED(hr))
    {
        hr = m_videoWindow->put_WindowStyle(WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
    }
    if (SUCCEEDED(hr))
    {
        // Mouse and keyboard messages of the video window go to the drain window, as the caller's
        // window would not otherwise see them.
        hr = m_videoWindow->put_MessageDrain(reinterpret_cast<OAHWND>(drain));
    }
    if (FAILED(hr))
    {
        return hr;
    }
    RECT client = {0, 0, 0, 0};
    GetClientRect(window, &client);
    long width = 0;
    long height = 0;
    VideoSize(width, height);
    // A client rectangle starts at 0,0, so its right and bottom are the window's width and height.
    const RECT rc = PreviewRect(stretch ? kLayoutStretch : kLayoutFit, client.right, client.bottom, width, height);
    hr = m_videoWindow->SetWindowPosition(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    if (SUCCEEDED(hr))
    {
        hr = m_videoWindow->put_Visible(OATRUE);
    }
    if (FAILED(hr))
    {
        return hr;
    }
    // Recorded only after all steps succeeded, so later repaints use a window that really holds
    // the picture. The captions get the same rectangle to stay aligned with it.
    m_pictureWindow = window;
    m_repainter.Prepare();
    m_captions.Place(window, rc);
    return hr;
}

// A resolution of 0 restores the one noted by Open. The graph is left stopped, so the caller has
// to start it again.
HRESULT CPlayGraph::SetDVResolution(long resolution)
{
    ComPtr<IIPDVDec> dvDecoder;
    const ComPtr<IBaseFilter> filter = m_graph ? DVDecoderOf(m_graph.Get(), dvDecoder) : ComPtr<IBaseFilter>();
    if (!filter)
    {
        return VFW_E_WRONG_STATE;
    }
    // Pins cannot normally be reconnected while their filters run.
    Stop();
    HRESULT hr = dvDecoder->put_IPDisplay(resolution != 0 ? static_cast<int>(resolution) : m_dvOpenResolution);
    if (FAILED(hr))
    {
        return hr;
    }
    for (const ComPtr<IPin>& output : FilterPins(filter.Get(), PINDIR_OUTPUT))
    {
        ComPtr<IPin> peer;
        if (FAILED(output->ConnectedTo(peer.Receive())))
        {
            continue;
        }
        // The decoder's output size changes with the resolution, so each connected output is
        // joined to its peer again to agree on a new type. Unconnected outputs are left alone.
        m_graph->Disconnect(peer.Get());
        m_graph->Disconnect(output.Get());
        hr = m_graph->Connect(output.Get(), peer.Get());
        if (FAILED(hr))
        {
            return hr;
        }
    }
    return S_OK;
}
