/*
 * Builds and runs the DirectShow graph of one conversion, from the streams a plan asks for into a
 * target filter (Build) or from a source's video and sound into a file writer (BuildToFile). Both
 * drop the previous graph, add the two end filters, then lead one output pin at a time through the
 * filters it needs to an input pin, and tear the graph down again on failure. Run starts the
 * finished graph; after that the caller has to poll IsRunning, because the end or an abort is only
 * noticed when the event queue is read there.
 */
#include "CConvertGraph.h"

#include <mmreg.h>

#include <vector>

#include "CAcmCompressor.h"
#include "CProcessorList.h"
#include "CRgb24Converter.h"
#include "GraphFilters.h"
#include "GraphPins.h"
#include "GraphTransforms.h"
#include "ProcessorChain.h"

namespace {

// The decoder filter of the screen codec the toolkit's recordings use.
const CLSID CLSID_ScreenDecoder = {0xE2B7DC46, 0x38C5, 0x11D5, {0x91, 0xF6, 0x00, 0x10, 0x4B, 0xDB, 0x8F, 0xF9}};
// The first character is in the lowest byte, the order biCompression uses, so the code is the
// number 0x5243534B and can be compared directly.
const DWORD kScreenCodec = MAKEFOURCC('K', 'S', 'C', 'R');

// The first free output pin of the source whose stream is of the major type, with its type.
HRESULT StreamPin(IBaseFilter* pSource, const GUID& major, IPin** ppPin, CMediaType& type)
{
    ComPtr<IEnumPins> pins;
    HRESULT hr = pSource->EnumPins(pins.Receive());
    if (FAILED(hr))
    {
        return hr;
    }
    ComPtr<IPin> pin;
    while (pins->Next(1, pin.Receive(), NULL) == S_OK)
    {
        PIN_DIRECTION direction;
        ComPtr<IPin> peer;
        if (SUCCEEDED(pin->QueryDirection(&direction)) && direction == PINDIR_OUTPUT &&
            pin->ConnectedTo(peer.Receive()) == VFW_E_NOT_CONNECTED && SUCCEEDED(PreferredType(pin.Get(), type)) &&
            *type.Type() == major)
        {
            *ppPin = pin.Detach();
            return S_OK;
        }
    }
    return VFW_E_CANNOT_CONNECT;
}

// The target's input pin of that number among its input pins.
HRESULT InputPin(IBaseFilter* pTarget, int number, IPin** ppPin)
{
    ComPtr<IEnumPins> pins;
    HRESULT hr = pTarget->EnumPins(pins.Receive());
    if (FAILED(hr))
    {
        return hr;
    }
    ComPtr<IPin> pin;
    int inputs = 0;
    while (pins->Next(1, pin.Receive(), NULL) == S_OK)
    {
        PIN_DIRECTION direction;
        // The count rises only for input pins, because the tests before it stop the evaluation for
        // others. With pins output, input, input and number 1, the output is not counted, the
        // first input compares 0 and the second compares 1 and is returned.
        if (SUCCEEDED(pin->QueryDirection(&direction)) && direction == PINDIR_INPUT && inputs++ == number)
        {
            *ppPin = pin.Detach();
            return S_OK;
        }
    }
    return VFW_E_NOT_FOUND;
}

} // namespace

CConvertGraph::~CConvertGraph()
{
    Teardown();
}

HRESULT CConvertGraph::AddTransform(REFCLSID clsid, LPCWSTR name, IPin* pOut, IPin** ppNext)
{
    return ::AddTransform(m_graph.Get(), clsid, name, pOut, ppNext);
}

HRESULT CConvertGraph::AddTransform(IBaseFilter* pFilter, LPCWSTR name, IPin* pOut, IPin** ppNext)
{
    return ::AddTransform(m_graph.Get(), pFilter, name, pOut, ppNext);
}

// Leads a video pin through up to two filters, the screen decoder and then the RGB24 converter,
// and hands back the last output pin. When neither is needed, that is the pin passed in, so the
// caller can go on the same way in both cases.
HRESULT CConvertGraph::DecodeVideo(IPin* pOut, const CMediaType& type, IPin** ppNext)
{
    ComPtr<IPin> out(pOut);
    CMediaType current = type;
    // The format type and length are tested before the cast, as the header may only be read when
    // the block really holds a whole VIDEOINFOHEADER.
    if (*current.FormatType() == FORMAT_VideoInfo && current.FormatLength() >= sizeof(VIDEOINFOHEADER) &&
        reinterpret_cast<const VIDEOINFOHEADER*>(current.Format())->bmiHeader.biCompression == kScreenCodec)
    {
        ComPtr<IPin> decoded;
        HRESULT hr = AddTransform(CLSID_ScreenDecoder, L"Screen decoder", out.Get(), decoded.Receive());
        if (SUCCEEDED(hr))
        {
            // The type is read again from the decoder's output, so that the RGB test below judges
            // the decoded picture and not the coded one.
            hr = PreferredType(decoded.Get(), current);
        }
        if (FAILED(hr))
        {
            return hr;
        }
        out = decoded;
    }
    RgbSourceLayout layout;
    // RGB24 passes untouched; another type gets the converter only if RgbLayoutOfType accepts it
    // and can fill in a layout.
    if (*current.Subtype() != MEDIASUBTYPE_RGB24 && RgbLayoutOfType(&current, &layout))
    {
        ComPtr<IBaseFilter> converter;
        HRESULT hr = CreateRgb24ConverterFilter(converter.Receive());
        if (FAILED(hr))
        {
            return hr;
        }
        ComPtr<IPin> converted;
        hr = AddTransform(converter.Get(), L"RGB24 converter", out.Get(), converted.Receive());
        if (FAILED(hr))
        {
            return hr;
        }
        out = converted;
    }
    // Any other coded video is left to the graph's own decoders when the path is connected.
    *ppNext = out.Detach();
    return S_OK;
}

HRESULT CConvertGraph::DecodeAudio(IPin* pOut, const CMediaType& type, IPin** ppNext)
{
    // A block shorter than the 18 bytes of WAVEFORMATEX is refused, so a bare 16-byte PCM header
    // does not pass here.
    if (*type.FormatType() != FORMAT_WaveFormatEx || type.FormatLength() < sizeof(WAVEFORMATEX))
    {
        return VFW_E_INVALIDMEDIATYPE;
    }
    const WORD tag = reinterpret_cast<const WAVEFORMATEX*>(type.Format())->wFormatTag;
    return AddSoundDecoder(m_graph.Get(), pOut, tag, ppNext);
}

// Looks up both end pins first, so a request that cannot be met fails before a decoder is added
// for it. A decoded stream needs the processor list of its kind in the plan, since the pointer is
// dereferenced here; a request with a null subtype does not touch the lists.
HRESULT CConvertGraph::ConnectStream(const ConvertGraphPlan& plan, const ConvertStreamRequest& request)
{
    ComPtr<IPin> targetIn;
    HRESULT hr = InputPin(plan.target, request.targetPin, targetIn.Receive());
    ComPtr<IPin> out;
    CMediaType type;
    if (SUCCEEDED(hr))
    {
        hr = StreamPin(plan.source, request.major, out.Receive(), type);
    }
    if (SUCCEEDED(hr) && request.subtype != GUID_NULL)
    {
        const bool video = request.major == MEDIATYPE_Video;
        ComPtr<IPin> decoded;
        // A decoded request of a major type other than video is handled as sound.
        hr = video ? DecodeVideo(out.Get(), type, decoded.Receive()) : DecodeAudio(out.Get(), type, decoded.Receive());
        if (SUCCEEDED(hr))
        {
            hr = InsertProcessorChain(m_graph.Get(), decoded.Get(),
                                      video ? *plan.videoProcessors : *plan.audioProcessors, out.Receive());
        }
    }
    if (FAILED(hr))
    {
        return hr;
    }
    hr = m_graph->ConnectDirect(out.Get(), targetIn.Get(), NULL);
    // Only a decoded stream may fall back to Connect, which lets the graph put further filters in
    // between. A stream asked for as it is must connect directly or fail, as an inserted decoder
    // would change what the target receives.
    if (FAILED(hr) && request.subtype != GUID_NULL)
    {
        hr = m_graph->Connect(out.Get(), targetIn.Get());
    }
    return hr;
}

HRESULT CConvertGraph::CreateGraph()
{
    HRESULT hr = CoCreateInstance(CLSID_FilterGraph, NULL, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                  reinterpret_cast<void**>(m_graph.Receive()));
    if (SUCCEEDED(hr))
    {
        hr = m_graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(m_control.Receive()));
    }
    if (SUCCEEDED(hr))
    {
        hr = m_graph->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(m_events.Receive()));
    }
    return hr;
}

// Requests are connected in the order of the plan and the loop ends at the first failure. After a
// failure IsBuilt answers false, so no half-connected graph can be run.
HRESULT CConvertGraph::Build(const ConvertGraphPlan& plan)
{
    Teardown();
    HRESULT hr = CreateGraph();
    if (SUCCEEDED(hr))
    {
        hr = m_graph->AddFilter(plan.source, L"Source");
    }
    if (SUCCEEDED(hr))
    {
        hr = m_graph->AddFilter(plan.target, L"Target");
    }
    for (size_t i = 0; i < plan.streams.size() && SUCCEEDED(hr); i++)
    {
        hr = ConnectStream(plan, plan.streams[i]);
    }
    if (FAILED(hr))
    {
        Teardown();
    }
    return hr;
}

// The filter handed in by the plan is the default; for sound a nonzero ACM tag takes precedence
// and replaces it with a codec filter created for this stream. Without a compressor the source pin
// goes to the writer undecoded.
HRESULT CConvertGraph::WriteStream(const ConvertFilePlan& plan, IPin* pOut, const CMediaType& type)
{
    const bool video = *type.Type() == MEDIATYPE_Video;
    ComPtr<IBaseFilter> compressor(video ? plan.videoCompressor : plan.audioCompressor);
    if (!video && plan.acmFormatTag != 0)
    {
        HRESULT hr = S_OK;
        CUnknown* pObject = CAcmCompressor::CreateInstance(NULL, &hr);
        if (pObject == NULL)
        {
            return E_OUTOFMEMORY;
        }
        // A new CUnknown object starts with a reference count of zero, and this query takes the
        // first reference. If it fails, nothing owns the object and it has to be deleted by hand;
        // once it succeeds, compressor owns it and releases it on the later returns.
        const HRESULT hrQuery =
            pObject->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(compressor.Receive()));
        if (FAILED(hrQuery))
        {
            delete pObject;
            return hrQuery;
        }
        // The constructor's own result in hr is looked at only now, when the reference is held, so
        // a failed construction is cleaned up by compressor as well.
        if (SUCCEEDED(hr))
        {
            hr = static_cast<CAcmCompressor*>(pObject)->SetFormatTag(plan.acmFormatTag);
        }
        if (FAILED(hr))
        {
            return hr;
        }
    }
    ComPtr<IPin> out(pOut);
    if (compressor)
    {
        ComPtr<IPin> decoded;
        HRESULT hr = video ? DecodeVideo(pOut, type, decoded.Receive()) : DecodeAudio(pOut, type, decoded.Receive());
        if (SUCCEEDED(hr))
        {
            hr = AddTransform(compressor.Get(), video ? L"Video compressor" : L"Audio compressor", decoded.Get(),
                              out.Receive());
        }
        if (FAILED(hr))
        {
            return hr;
        }
    }
    ComPtr<IPin> in;
    // The writer must offer a free input pin for each stream in turn. The connection is direct, so
    // a type the writer refuses fails here instead of bringing in extra filters.
    const HRESULT hr = FindFreePin(plan.writer, PINDIR_INPUT, in.Receive());
    return SUCCEEDED(hr) ? m_graph->ConnectDirect(out.Get(), in.Get(), NULL) : hr;
}

HRESULT CConvertGraph::BuildToFile(const ConvertFilePlan& plan)
{
    Teardown();
    HRESULT hr = CreateGraph();
    if (SUCCEEDED(hr))
    {
        hr = m_graph->AddFilter(plan.source, L"Source");
    }
    if (SUCCEEDED(hr))
    {
        hr = m_graph->AddFilter(plan.writer, L"Writer");
    }
    // The source's streams, video first, so the writer numbers them as its format page does.
    std::vector<std::pair<ComPtr<IPin>, CMediaType>> streams[2];
    ComPtr<IEnumPins> pins;
    if (SUCCEEDED(hr))
    {
        hr = plan.source->EnumPins(pins.Receive());
    }
    ComPtr<IPin> pin;
    // The pins are gathered before any is connected, as video has to be written first whatever the
    // source's order. Pins without a readable preferred type, or of another major type, are left
    // out without an error.
    while (SUCCEEDED(hr) && pins->Next(1, pin.Receive(), NULL) == S_OK)
    {
        PIN_DIRECTION direction;
        CMediaType type;
        if (SUCCEEDED(pin->QueryDirection(&direction)) && direction == PINDIR_OUTPUT &&
            SUCCEEDED(PreferredType(pin.Get(), type)) &&
            (*type.Type() == MEDIATYPE_Video || *type.Type() == MEDIATYPE_Audio))
        {
            streams[*type.Type() == MEDIATYPE_Video ? 0 : 1].emplace_back(pin, type);
        }
    }
    if (SUCCEEDED(hr) && streams[0].empty() && streams[1].empty())
    {
        hr = VFW_E_CANNOT_CONNECT;
    }
    for (const auto& kind : streams)
    {
        for (const auto& stream : kind)
        {
            // After the first failure the remaining streams are skipped, so hr keeps the cause.
            if (SUCCEEDED(hr))
            {
                hr = WriteStream(plan, stream.first.Get(), stream.second);
            }
        }
    }
    if (FAILED(hr))
    {
        Teardown();
    }
    return hr;
}

HRESULT CConvertGraph::Run()
{
    if (!m_control)
    {
        return VFW_E_WRONG_STATE;
    }
    // An end reported by an earlier run must not end this one.
    long code = 0;
    LONG_PTR param1 = 0;
    LONG_PTR param2 = 0;
    // The timeout of 0 makes GetEvent return at once when the queue is empty, so this only drains
    // what is already there.
    while (m_events->GetEvent(&code, &param1, &param2, 0) == S_OK)
    {
        m_events->FreeEventParams(code, param1, param2);
    }
    m_failure = S_OK;
    const HRESULT hr = m_control->Run();
    if (FAILED(hr))
    {
        StopAll();
        return hr;
    }
    // Set only after a successful start and cleared by Teardown, so a true value means that
    // m_events exists, which IsRunning relies on.
    m_running = true;
    return S_OK;
}

HRESULT CConvertGraph::Stop()
{
    m_running = false;
    return m_control ? m_control->Stop() : S_OK;
}

// Answers the writer's own result; those of the graph's Pause and Stop are not looked at. The
// caller must pass the writer of this graph.
HRESULT CConvertGraph::StopWriter(IBaseFilter* pWriter)
{
    m_running = false;
    if (!m_control)
    {
        return S_OK;
    }
    m_control->Pause();
    const HRESULT hr = pWriter->Stop();
    m_control->Stop();
    return hr;
}

bool CConvertGraph::IsRunning()
{
    if (!m_running)
    {
        return false;
    }
    long code = 0;
    LONG_PTR param1 = 0;
    LONG_PTR param2 = 0;
    // The queue is emptied even after an end was seen, so an abort queued behind a completion
    // still reaches m_failure. If several aborts carry a failure, the last one stays.
    while (m_events->GetEvent(&code, &param1, &param2, 0) == S_OK)
    {
        m_events->FreeEventParams(code, param1, param2);
        // For EC_ERRORABORT param1 is the HRESULT itself and not a pointer, so it can still be
        // used after FreeEventParams.
        if (code == EC_ERRORABORT && FAILED(static_cast<HRESULT>(param1)))
        {
            m_failure = static_cast<HRESULT>(param1);
        }
        if (code == EC_COMPLETE || code == EC_ERRORABORT || code == EC_USERABORT)
        {
            m_running = false;
        }
    }
    return m_running;
}

void CConvertGraph::StopAll()
{
    m_control->Stop();
    StopEveryFilter(m_graph.Get());
}

// May be called repeatedly, as it returns early without a graph. Filters are stopped before they
// are removed, and the graph is released last. m_failure is kept, so Failure still answers for the
// last run afterwards.
void CConvertGraph::Teardown()
{
    m_running = false;
    if (!m_graph)
    {
        return;
    }
    StopAll();
    RemoveEveryFilter(m_graph.Get());
    m_events.Reset();
    m_control.Reset();
    m_graph.Reset();
}
