/*
 * Rebuilds a decoder's input from a parsed recording and plays it through a filter graph of three
 * filters: a push source, the screen decoder and a recording sink. The chunk list, media type and
 * sample plan are prepared first, since the source is created from the plan; then the filters are
 * added, connected from source to sink and run. The plan's callbacks refer to the caller's parsed
 * file and a local chunk list, so both must last until the run ends. The caller's pictures are
 * replaced only when every step succeeds.
 */
#include "KscrDecoding.h"

#include <algorithm>
#include <cstring>

#include "CTestPushSource.h"
#include "CaptureTestSupport.h"

// {E2B7DC46-38C5-11D5-91F6-00104BDB8FF9}: the screen decoder filter.
const CLSID kQuenbyClsid = {0xE2B7DC46, 0x38C5, 0x11D5, {0x91, 0xF6, 0x00, 0x10, 0x4B, 0xDB, 0x8F, 0xF9}};

namespace {

// Takes the first pin in enumeration order, whether or not it is already connected. Without a
// match the caller's pointer is left as it was.
HRESULT FirstPin(IBaseFilter *pFilter, PIN_DIRECTION direction, ComPtr<IPin> &pin)
{
    ComPtr<IEnumPins> pins;
    HRESULT hr = pFilter->EnumPins(pins.Receive());
    if (FAILED(hr)) {
        return hr;
    }
    ComPtr<IPin> candidate;
    while (pins->Next(1, candidate.Receive(), NULL) == S_OK) {
        PIN_DIRECTION dir;
        if (SUCCEEDED(candidate->QueryDirection(&dir)) && dir == direction) {
            pin = candidate;
            return S_OK;
        }
    }
    return VFW_E_NOT_FOUND;
}

// ConnectDirect puts no other filter in between, so a format the receiving pin refuses fails here
// instead of being converted on the way.
HRESULT ConnectFilters(IGraphBuilder *pGraph, IBaseFilter *pFrom, IBaseFilter *pTo)
{
    ComPtr<IPin> out;
    ComPtr<IPin> in;
    HRESULT hr = FirstPin(pFrom, PINDIR_OUTPUT, out);
    if (SUCCEEDED(hr)) {
        hr = FirstPin(pTo, PINDIR_INPUT, in);
    }
    return SUCCEEDED(hr) ? pGraph->ConnectDirect(out.Get(), in.Get(), NULL) : hr;
}

// The stream's media type: the 'strf' header in a VIDEOINFOHEADER, what follows it (the
// codec's format tail) after the VIDEOINFOHEADER.
bool MakeKscrType(const ParsedAvi &avi, const ParsedStream &stream, CMediaType &type)
{
    if (stream.format.size() < sizeof(BITMAPINFOHEADER)) {
        return false;
    }
    // With a 48-byte format, 40 bytes are the header and 8 the tail, so the buffer takes 88 + 8 =
    // 96 bytes.
    const size_t tail = stream.format.size() - sizeof(BITMAPINFOHEADER);
    BYTE *pFormat = type.AllocFormatBuffer(static_cast<ULONG>(sizeof(VIDEOINFOHEADER) + tail));
    if (pFormat == NULL) {
        return false;
    }
    // Leaves the source and target rectangles empty and the bit rates zero; only the fields set
    // below carry values.
    std::memset(pFormat, 0, sizeof(VIDEOINFOHEADER));
    VIDEOINFOHEADER *pVih = reinterpret_cast<VIDEOINFOHEADER *>(pFormat);
    std::memcpy(&pVih->bmiHeader, stream.format.data(), sizeof(BITMAPINFOHEADER));
    std::memcpy(pFormat + sizeof(VIDEOINFOHEADER), stream.format.data() + sizeof(BITMAPINFOHEADER), tail);
    // Microseconds to 100 ns units: 100000 becomes 1000000, a tenth of a second.
    pVih->AvgTimePerFrame = static_cast<REFERENCE_TIME>(avi.microSecPerFrame) * 10;
    type.SetType(&MEDIATYPE_Video);
    // The subtype made from the compression code, as for any FOURCC video format.
    const GUID subtype = {pVih->bmiHeader.biCompression, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
    type.SetSubtype(&subtype);
    type.SetFormatType(&FORMAT_VideoInfo);
    type.SetTemporalCompression(TRUE);
    type.SetVariableSize();
    return true;
}

// Runs the graph until it completes, pumping this thread's messages.
HRESULT RunToCompletion(IGraphBuilder *pGraph, DWORD timeoutMs)
{
    ComPtr<IMediaControl> control;
    ComPtr<IMediaEvent> events;
    HRESULT hr = pGraph->QueryInterface(IID_IMediaControl, reinterpret_cast<void **>(control.Receive()));
    if (SUCCEEDED(hr)) {
        hr = pGraph->QueryInterface(IID_IMediaEvent, reinterpret_cast<void **>(events.Receive()));
    }
    if (SUCCEEDED(hr)) {
        hr = control->Run();
    }
    if (FAILED(hr)) {
        return hr;
    }
    // The timeout code doubles as the "still running" mark: it keeps the loop going and is the
    // result if no ending event arrives.
    HRESULT result = VFW_E_TIMEOUT;
    const DWORD start = GetTickCount();
    while (result == VFW_E_TIMEOUT && GetTickCount() - start < timeoutMs) {
        long code = 0;
        LONG_PTR p1 = 0;
        LONG_PTR p2 = 0;
        // Waits 10 ms at most, so this thread's messages are still pumped while the graph is
        // silent.
        if (events->GetEvent(&code, &p1, &p2, 10) == S_OK) {
            if (code == EC_COMPLETE) {
                result = S_OK;
            } else if (code == EC_ERRORABORT || code == EC_USERABORT) {
                result = p1 != 0 ? static_cast<HRESULT>(p1) : E_FAIL;
            }
            // Each event fetched has its parameters freed, including the codes ignored above.
            events->FreeEventParams(code, p1, p2);
        }
        PumpFor(0);
    }
    control->Stop();
    return result;
}

}  // namespace

HRESULT DecodeKscrStream(const ParsedAvi &avi, std::vector<RecordedSample> &pictures)
{
    if (avi.streams.empty()) {
        return E_INVALIDARG;
    }
    const ParsedStream &stream = avi.streams[0];
    // The OpenDML index carries the key-frame flags; the walked chunks stand in without one.
    const std::vector<ParsedChunkRef> &listed = stream.indexed.empty() ? stream.walked : stream.indexed;
    std::vector<ParsedChunkRef> chunks;
    // Empty chunks stand for dropped frames and give no picture. Sizes 900, 0, 700 become samples
    // 0 and 1, timed one frame apart, so sample numbers are not frame places in the file.
    std::copy_if(listed.begin(), listed.end(), std::back_inserter(chunks),
                 [](const ParsedChunkRef &c) { return c.size > 0; });
    if (chunks.empty()) {
        return E_INVALIDARG;
    }
    TestStreamPlan plan;
    if (!MakeKscrType(avi, stream, plan.type)) {
        return E_INVALIDARG;
    }
    const REFERENCE_TIME frameTime = static_cast<REFERENCE_TIME>(avi.microSecPerFrame) * 10;
    plan.samples = static_cast<int>(chunks.size());
    for (const ParsedChunkRef &chunk : chunks) {
        // Sized for the largest chunk, as a coded frame cut short could not be decoded whole.
        plan.bufferSize = std::max(plan.bufferSize, static_cast<long>(chunk.size));
    }
    plan.fill = [&](int n, BYTE *data, long capacity) {
        const ParsedChunkRef &chunk = chunks[n];
        const long length = std::min(capacity, static_cast<long>(chunk.size));
        std::memcpy(data, &avi.bytes[chunk.dataOffset], length);
        return length;
    };
    plan.sync = [&](int n) { return chunks[n].key; };
    plan.start = [=](int n) { return n * frameTime; };
    plan.stop = [=](int n) { return (n + 1) * frameTime; };

    ComPtr<IGraphBuilder> graph;
    HRESULT hr = CoCreateInstance(CLSID_FilterGraph, NULL, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                  reinterpret_cast<void **>(graph.Receive()));
    ComPtr<IBaseFilter> source;
    ComPtr<IBaseFilter> decoder;
    ComPtr<IBaseFilter> sinkFilter;
    CTestRecordingSink *pSink = CTestRecordingSink::Create();
    *sinkFilter.Receive() = pSink->Filter();
    if (SUCCEEDED(hr)) {
        hr = CTestPushSource::Create(plan, source.Receive());
    }
    if (SUCCEEDED(hr)) {
        hr = CoCreateInstance(kQuenbyClsid, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                              reinterpret_cast<void **>(decoder.Receive()));
    }
    if (SUCCEEDED(hr)) {
        hr = graph->AddFilter(source.Get(), L"Recording");
    }
    if (SUCCEEDED(hr)) {
        hr = graph->AddFilter(decoder.Get(), L"Decoder");
    }
    if (SUCCEEDED(hr)) {
        hr = graph->AddFilter(sinkFilter.Get(), L"Pictures");
    }
    if (SUCCEEDED(hr)) {
        // The decoder's input is connected first because its output format depends on it.
        hr = ConnectFilters(graph.Get(), source.Get(), decoder.Get());
    }
    if (SUCCEEDED(hr)) {
        hr = ConnectFilters(graph.Get(), decoder.Get(), sinkFilter.Get());
    }
    if (SUCCEEDED(hr)) {
        hr = RunToCompletion(graph.Get(), 30000);
    }
    if (SUCCEEDED(hr)) {
        // Read after the graph has stopped, when no more samples arrive.
        pictures = pSink->Samples();
    }
    return hr;
}
