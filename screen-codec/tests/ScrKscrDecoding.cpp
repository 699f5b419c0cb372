/*
 * Turns the KSCR chunks of a parsed AVI back into pictures by running them through the registered
 * decoder filter. DecodeKscrStream copies the chunks into samples and builds their media type from
 * the stored format; DecodeThroughFilter then links a push source, the decoder and a recording
 * sink, and returns what the sink recorded. The first failing step ends the work and its error is
 * returned. COM must already be initialised on the calling thread.
 */
#include "ScrKscrDecoding.h"

#include "AdoptReference.h"
#include "CTestGraph.h"
#include "CTestPushSource.h"
#include "CTestRecordingSink.h"
#include "ScrKscrSubtype.h"

#include <cstring>

// {E2B7DC46-38C5-11D5-91F6-00104BDB8FF9}
const CLSID CLSID_ScrDecoder = {0xE2B7DC46, 0x38C5, 0x11D5, {0x91, 0xF6, 0x00, 0x10, 0x4B, 0xDB, 0x8F, 0xF9}};

ComPtr<IBaseFilter> CreateFilter(REFCLSID clsid)
{
    ComPtr<IBaseFilter> filter;
    CoCreateInstance(clsid, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter, reinterpret_cast<void**>(filter.Receive()));
    return filter;
}

CMediaType MakeKscrType(const BITMAPINFOHEADER& header, const BYTE* tail, size_t tailSize, REFERENCE_TIME frameTime)
{
    CMediaType type;
    BYTE* block = type.AllocFormatBuffer(static_cast<ULONG>(sizeof(VIDEOINFOHEADER) + tailSize));
    // The type returned here has no format type set, so DecodeThroughFilter rejects it with
    // E_INVALIDARG.
    if (block == NULL)
        return type;
    std::memset(block, 0, sizeof(VIDEOINFOHEADER));
    VIDEOINFOHEADER* pVih = reinterpret_cast<VIDEOINFOHEADER*>(block);
    pVih->bmiHeader = header;
    pVih->AvgTimePerFrame = frameTime;
    if (tailSize > 0)
        std::memcpy(block + sizeof(VIDEOINFOHEADER), tail, tailSize);
    type.SetType(&MEDIATYPE_Video);
    type.SetSubtype(&MEDIASUBTYPE_KSCR);
    type.SetFormatType(&FORMAT_VideoInfo);
    type.SetTemporalCompression(TRUE);
    type.SetVariableSize();
    return type;
}

HRESULT DecodeThroughFilter(const CMediaType& type, const std::vector<TestSample>& samples,
                            std::vector<TestSample>& pictures)
{
    // Clearing first, and filling only after a complete run, means a failure leaves the caller
    // with an empty list and no partial result.
    pictures.clear();
    // The frame time is read through a cast below, which is valid only for a VideoInfo block of at
    // least that size.
    if (*type.FormatType() != FORMAT_VideoInfo || type.FormatLength() < sizeof(VIDEOINFOHEADER))
        return E_INVALIDARG;
    const REFERENCE_TIME frameTime = reinterpret_cast<const VIDEOINFOHEADER*>(type.Format())->AvgTimePerFrame;
    CTestGraph graph;
    ComPtr<IBaseFilter> source;
    HRESULT hr = CTestPushSource::Create(PlanOfSamples(type, samples, frameTime), source.Receive());
    if (FAILED(hr))
        return hr;
    const ComPtr<IBaseFilter> decoder = CreateFilter(CLSID_ScrDecoder);
    const ComPtr<CTestRecordingSink> sink =
        AdoptReference(CTestRecordingSink::Create(MEDIATYPE_Video, MEDIASUBTYPE_RGB24));
    if (!decoder || !sink)
        return E_FAIL;
    hr = graph.Add(source.Get(), L"Source");
    if (SUCCEEDED(hr))
        hr = graph.Add(decoder.Get(), L"Decoder");
    if (SUCCEEDED(hr))
        hr = graph.Add(sink.Get(), L"Sink");
    if (SUCCEEDED(hr))
        hr = graph.ConnectDirect(source.Get(), decoder.Get());
    if (SUCCEEDED(hr))
        hr = graph.ConnectDirect(decoder.Get(), sink.Get());
    if (SUCCEEDED(hr))
        hr = graph.RunToCompletion(30000);
    if (SUCCEEDED(hr))
        pictures = sink->Samples();
    return hr;
}

HRESULT DecodeKscrStream(const ParsedAvi& avi, std::vector<TestSample>& pictures)
{
    if (avi.streams.empty() || avi.streams[0].format.size() < sizeof(BITMAPINFOHEADER))
    {
        return E_INVALIDARG;
    }
    const ParsedStream& stream = avi.streams[0];
    const std::vector<ParsedChunkRef>& listed = stream.indexed.empty() ? stream.walked : stream.indexed;
    std::vector<TestSample> samples;
    for (const ParsedChunkRef& chunk : listed)
    {
        // Empty chunks yield no sample, so the result can hold fewer pictures than the stream
        // lists chunks.
        if (chunk.size == 0)
        {
            continue;
        }
        // A chunk reaching past the end of the loaded bytes rejects the whole stream, before any
        // iterator is formed from its offset.
        if (chunk.dataOffset + chunk.size > avi.bytes.size())
        {
            return E_INVALIDARG;
        }
        TestSample sample;
        const auto data = avi.bytes.begin() + static_cast<std::ptrdiff_t>(chunk.dataOffset);
        sample.data.assign(data, data + chunk.size);
        sample.sync = chunk.key;
        samples.push_back(std::move(sample));
    }
    if (samples.empty())
    {
        return E_INVALIDARG;
    }
    // The stored format: the bitmap header, then the codec's format tail.
    BITMAPINFOHEADER header;
    // The size check at the top guarantees these 40 bytes. What remains is the tail: a 52-byte
    // format leaves 12 bytes, and a bare header leaves none.
    std::memcpy(&header, stream.format.data(), sizeof(header));
    // Microseconds become 100-nanosecond units, so 33333 gives a frame time of 333330.
    const CMediaType type =
        MakeKscrType(header, stream.format.data() + sizeof(header), stream.format.size() - sizeof(header),
                     static_cast<REFERENCE_TIME>(avi.microSecPerFrame) * 10);
    return DecodeThroughFilter(type, samples, pictures);
}
