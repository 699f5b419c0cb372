// Real codecs through the toolkit's ASF files: moving screen pictures coded by the screen codec's
// encoder filter, a tone coded as IMA ADPCM by the toolkit's ACM compressor and as KQEL speech by
// the speech encoder filter, written by the toolkit's ASF mux, read back by its ASF source filter
// and decoded by the registered decoders. The pictures come back exactly (the screen codec is
// lossless), the IMA ADPCM blocks are the coder's own and decode to the tone, and the speech
// decodes frame for frame to what the coder's output decodes to without the file.
#include <gtest/gtest.h>

#include <mmreg.h>

#include <cstring>
#include <vector>

#include "CAcmCompressor.h"
#include "CAsfMux.h"
#include "CAsfSourceFilter.h"
#include "CTestGraph.h"
#include "CTestPushSource.h"
#include "CaptureTestSupport.h"
#include "RecordingSinks.h"
#include "ScrKscrDecoding.h"
#include "TestAsfParser.h"
#include "TestGraphPins.h"
#include "TestMediaTypes.h"
#include "ToneTools.h"

namespace {

const CLSID CLSID_ScreenEncoder = {0xE2B7DC23, 0x38C5, 0x11D5, {0x91, 0xF6, 0x00, 0x10, 0x4B, 0xDB, 0x8F, 0xF9}};
const CLSID CLSID_SpeechEncoder = {0xE2B7DB74, 0x38C5, 0x11D5, {0x91, 0xF6, 0x00, 0x10, 0x4B, 0xDB, 0x8F, 0xF9}};
const CLSID CLSID_SpeechDecoder = {0xE2B7DB79, 0x38C5, 0x11D5, {0x91, 0xF6, 0x00, 0x10, 0x4B, 0xDB, 0x8F, 0xF9}};
const long kWidth = 160;
const long kHeight = 120;
const int kFrames = 30;
const REFERENCE_TIME kPictureTime = 1000000;
const DWORD kToneRate = 22050;
// Two seconds of tone in blocks of a tenth of a second.
const int kToneBlocks = 20;
const long kToneBlockFrames = kToneRate / 10;
const DWORD kGraphWaitMs = 30000;
const WORD kKqelTag = 0x514B;

// A screen-like picture: a still background with a block that moves on by 4 pixels a frame.
std::vector<TestSample> MovingPictures()
{
    const size_t stride = kWidth * 3;
    std::vector<TestSample> pictures(kFrames);
    for (int n = 0; n < kFrames; n++)
    {
        std::vector<BYTE>& p = pictures[n].data;
        p.resize(stride * kHeight);
        for (long y = 0; y < kHeight; y++)
        {
            for (long x = 0; x < kWidth; x++)
            {
                BYTE* pixel = &p[y * stride + x * 3];
                const bool block = x >= n * 4 && x < n * 4 + 24 && y >= 40 && y < 70;
                pixel[0] = block ? 0x20 : static_cast<BYTE>(x);
                pixel[1] = block ? 0xE0 : static_cast<BYTE>(y * 2);
                pixel[2] = block ? static_cast<BYTE>(n * 8) : 0x80;
            }
        }
    }
    return pictures;
}

TestStreamPlan PicturePlan(const std::vector<TestSample>& pictures)
{
    CMediaType type;
    MakeVideoType(&type, MEDIASUBTYPE_RGB24, 24, BI_RGB, kWidth, kHeight, kPictureTime);
    return PlanOfSamples(type, pictures, kPictureTime);
}

TestStreamPlan TonePlan(const std::vector<int16_t>& tone)
{
    CMediaType type;
    MakePcmType(&type, kToneRate, 1, 16);
    std::vector<TestSample> blocks(kToneBlocks);
    for (int n = 0; n < kToneBlocks; n++)
    {
        const BYTE* from = reinterpret_cast<const BYTE*>(tone.data() + static_cast<size_t>(n) * kToneBlockFrames);
        blocks[n].data.assign(from, from + kToneBlockFrames * sizeof(int16_t));
    }
    return PlanOfSamples(type, blocks, 1000000);
}

ComPtr<IBaseFilter> Registered(REFCLSID clsid)
{
    RegisterModules();
    return CreateFilter(clsid);
}

// Adds a source of the plan and connects it through the transforms (in order) to `to`.
HRESULT AddStream(CTestGraph& graph, const TestStreamPlan& plan, const std::vector<IBaseFilter*>& transforms,
                  IBaseFilter* to)
{
    ComPtr<IBaseFilter> source;
    HRESULT hr = CTestPushSource::Create(plan, source.Receive());
    hr = SUCCEEDED(hr) ? graph.Add(source.Get(), NULL) : hr;
    IBaseFilter* from = source.Get();
    for (IBaseFilter* transform : transforms)
    {
        hr = SUCCEEDED(hr) ? graph.Add(transform, NULL) : hr;
        hr = SUCCEEDED(hr) ? graph.ConnectDirect(from, transform) : hr;
        from = transform;
    }
    return SUCCEEDED(hr) ? graph.ConnectDirect(from, to) : hr;
}

struct Coded
{
    TestStreamPlan plan;
    // The coders, a fresh set for each graph.
    std::vector<CLSID> coders;
    bool acm = false;
};

HRESULT MakeCoders(const Coded& stream, std::vector<ComPtr<IBaseFilter>>& coders)
{
    coders.clear();
    if (stream.acm)
    {
        coders.emplace_back();
        const HRESULT hr = CreateFilter(CAcmCompressor::CreateInstance, coders.back());
        if (FAILED(hr))
        {
            return hr;
        }
    }
    for (const CLSID& clsid : stream.coders)
    {
        coders.push_back(Registered(clsid));
        if (!coders.back())
        {
            return REGDB_E_CLASSNOTREG;
        }
    }
    return S_OK;
}

std::vector<IBaseFilter*> Raw(const std::vector<ComPtr<IBaseFilter>>& filters)
{
    std::vector<IBaseFilter*> raw;
    for (const ComPtr<IBaseFilter>& filter : filters)
    {
        raw.push_back(filter.Get());
    }
    return raw;
}

// Codes the streams into an ASF file through the toolkit's mux.
HRESULT WriteAsf(const std::vector<Coded>& streams, const std::wstring& path)
{
    CTestGraph graph;
    ComPtr<IBaseFilter> mux;
    ComPtr<IFileSinkFilter> sink;
    HRESULT hr = CreateFilter(CAsfMux::CreateInstance, mux);
    hr = SUCCEEDED(hr) ? mux.As(IID_IFileSinkFilter, sink) : hr;
    hr = SUCCEEDED(hr) ? sink->SetFileName(path.c_str(), NULL) : hr;
    hr = SUCCEEDED(hr) ? graph.Add(mux.Get(), L"mux") : hr;
    std::vector<std::vector<ComPtr<IBaseFilter>>> coders(streams.size());
    for (size_t i = 0; i < streams.size() && SUCCEEDED(hr); i++)
    {
        hr = MakeCoders(streams[i], coders[i]);
        hr = SUCCEEDED(hr) ? AddStream(graph, streams[i].plan, Raw(coders[i]), mux.Get()) : hr;
    }
    return SUCCEEDED(hr) ? graph.RunToCompletion(kGraphWaitMs) : hr;
}

// What the stream's coders and then the decoder (none for the coded samples) make of it without
// a file between them.
HRESULT CodeDirectly(const Coded& stream, REFCLSID decoder, std::vector<TestSample>& out)
{
    CTestGraph graph;
    std::vector<ComPtr<IBaseFilter>> filters;
    HRESULT hr = MakeCoders(stream, filters);
    if (SUCCEEDED(hr) && decoder != GUID_NULL)
    {
        filters.push_back(Registered(decoder));
        hr = filters.back() ? S_OK : REGDB_E_CLASSNOTREG;
    }
    ComPtr<IBaseFilter> holder;
    CTestRecordingSink* sink = CreateHeldRecordingSink(holder);
    hr = SUCCEEDED(hr) && sink == NULL ? E_OUTOFMEMORY : hr;
    hr = SUCCEEDED(hr) ? graph.Add(sink->Filter(), L"sink") : hr;
    hr = SUCCEEDED(hr) ? AddStream(graph, stream.plan, Raw(filters), sink->Filter()) : hr;
    hr = SUCCEEDED(hr) ? RunUntilSinksEnd(graph, {sink}, kGraphWaitMs) : hr;
    if (SUCCEEDED(hr))
    {
        out = sink->Samples();
    }
    return hr;
}

// Plays every stream of the file through the toolkit's ASF source, each through its decoder
// (none: the coded samples as the file holds them).
HRESULT ReadAsf(const std::wstring& path, const std::vector<CLSID>& decoders,
                std::vector<std::vector<TestSample>>& streams)
{
    ComPtr<CAsfSourceFilter> source;
    HRESULT hr = MakeFilter(CAsfSourceFilter::CreateInstance, source);
    if (FAILED(hr))
    {
        return hr;
    }
    IFileSourceFilter* file = source.Get();
    hr = file->Load(path.c_str(), NULL);
    if (FAILED(hr))
    {
        return hr;
    }
    if (source->GetPinCount() != static_cast<int>(decoders.size()))
    {
        return E_UNEXPECTED;
    }
    CTestGraph graph;
    hr = graph.Add(source.Get(), L"source");
    std::vector<ComPtr<IBaseFilter>> holders(decoders.size());
    std::vector<ComPtr<IBaseFilter>> decoding;
    std::vector<CTestRecordingSink*> sinks;
    for (size_t i = 0; i < decoders.size() && SUCCEEDED(hr); i++)
    {
        CTestRecordingSink* sink = CreateHeldRecordingSink(holders[i]);
        hr = sink == NULL ? E_OUTOFMEMORY : graph.Add(sink->Filter(), NULL);
        IBaseFilter* to = SUCCEEDED(hr) ? sink->Filter() : NULL;
        if (SUCCEEDED(hr) && decoders[i] != GUID_NULL)
        {
            decoding.push_back(Registered(decoders[i]));
            hr = decoding.back() ? graph.Add(decoding.back().Get(), NULL) : REGDB_E_CLASSNOTREG;
            hr = SUCCEEDED(hr) ? graph.ConnectDirect(source.Get(), decoding.back().Get()) : hr;
            hr = SUCCEEDED(hr) ? graph.ConnectDirect(decoding.back().Get(), to) : hr;
        }
        else if (SUCCEEDED(hr))
        {
            hr = graph.ConnectDirect(source.Get(), to);
        }
        sinks.push_back(sink);
    }
    hr = SUCCEEDED(hr) ? RunUntilSinksEnd(graph, sinks, kGraphWaitMs) : hr;
    if (SUCCEEDED(hr))
    {
        streams.clear();
        for (CTestRecordingSink* sink : sinks)
        {
            streams.push_back(sink->Samples());
        }
    }
    return hr;
}

std::vector<uint8_t> Joined(const std::vector<TestSample>& samples)
{
    std::vector<uint8_t> bytes;
    for (const TestSample& sample : samples)
    {
        bytes.insert(bytes.end(), sample.data.begin(), sample.data.end());
    }
    return bytes;
}

std::vector<int16_t> AsPcm(const std::vector<uint8_t>& bytes)
{
    std::vector<int16_t> pcm(bytes.size() / 2);
    std::memcpy(pcm.data(), bytes.data(), pcm.size() * 2);
    return pcm;
}

class AsfCodecRoundTrip : public testing::Test
{
protected:
    ComApartment com;
    const std::vector<int16_t> tone = MakeTone(440.0, 8000, kToneRate, kToneRate * 2);
};

} // namespace

TEST_F(AsfCodecRoundTrip, ScreenCodecPicturesAndImaAdpcmSoundComeBack)
{
    const std::vector<TestSample> pictures = MovingPictures();
    const Coded video = {PicturePlan(pictures), {CLSID_ScreenEncoder}, false};
    const Coded sound = {TonePlan(tone), {}, true};
    TempPath file(L"codecs.asf");
    ASSERT_HRESULT_SUCCEEDED(WriteAsf({video, sound}, file.Path()));
    ParsedAsf asf;
    ASSERT_TRUE(ParseAsfFile(file.Path(), asf));
    EXPECT_TRUE(asf.faults.empty()) << asf.faults.front();
    ASSERT_EQ(asf.streams.size(), 2u);
    // The KSCR bitmap header with the codec's 12-byte tail, and IMA ADPCM's whole wave format.
    ASSERT_EQ(asf.streams[0].format.size(), sizeof(BITMAPINFOHEADER) + 12);
    BITMAPINFOHEADER header;
    std::memcpy(&header, asf.streams[0].format.data(), sizeof(header));
    EXPECT_EQ(header.biCompression, MAKEFOURCC('K', 'S', 'C', 'R'));
    ASSERT_EQ(asf.streams[1].format.size(), 20u);
    EXPECT_EQ(asf.streams[1].format[0] | (asf.streams[1].format[1] << 8), WAVE_FORMAT_IMA_ADPCM);

    // The file's coded samples are the coders' own, with the screen codec's key frames.
    std::vector<std::vector<TestSample>> coded;
    ASSERT_HRESULT_SUCCEEDED(ReadAsf(file.Path(), {GUID_NULL, GUID_NULL}, coded));
    std::vector<TestSample> directVideo;
    std::vector<TestSample> directSound;
    ASSERT_HRESULT_SUCCEEDED(CodeDirectly(video, GUID_NULL, directVideo));
    ASSERT_HRESULT_SUCCEEDED(CodeDirectly(sound, GUID_NULL, directSound));
    ASSERT_EQ(coded[0].size(), directVideo.size());
    for (size_t i = 0; i < directVideo.size(); i++)
    {
        EXPECT_EQ(coded[0][i].data, directVideo[i].data) << "frame " << i;
        EXPECT_EQ(coded[0][i].sync, directVideo[i].sync) << "frame " << i;
        EXPECT_EQ(coded[0][i].start, directVideo[i].start) << "frame " << i;
    }
    EXPECT_EQ(Joined(coded[1]), Joined(directSound));

    // Decoded: every picture as it went in, and the tone.
    std::vector<std::vector<TestSample>> decoded;
    ASSERT_HRESULT_SUCCEEDED(ReadAsf(file.Path(), {CLSID_ScrDecoder, GUID_NULL}, decoded));
    ASSERT_EQ(decoded[0].size(), pictures.size());
    for (size_t i = 0; i < pictures.size(); i++)
    {
        EXPECT_TRUE(decoded[0][i].data == pictures[i].data) << "picture " << i;
    }
    const std::vector<int16_t> pcm = DecodeWithAcm(asf.streams[1].format, Joined(coded[1]));
    ASSERT_GE(pcm.size(), tone.size());
    EXPECT_GT(SnrDb(tone, pcm), 30.0);
}

TEST_F(AsfCodecRoundTrip, SpeechDecodesFrameForFrameAsWithoutTheFile)
{
    const Coded speech = {TonePlan(tone), {CLSID_SpeechEncoder}, false};
    TempPath file(L"speech.asf");
    ASSERT_HRESULT_SUCCEEDED(WriteAsf({speech}, file.Path()));
    ParsedAsf asf;
    ASSERT_TRUE(ParseAsfFile(file.Path(), asf));
    EXPECT_TRUE(asf.faults.empty()) << asf.faults.front();
    ASSERT_EQ(asf.streams.size(), 1u);
    // The speech codec's whole 124-byte format block.
    ASSERT_EQ(asf.streams[0].format.size(), 124u);
    EXPECT_EQ(asf.streams[0].format[0] | (asf.streams[0].format[1] << 8), kKqelTag);

    std::vector<TestSample> direct;
    ASSERT_HRESULT_SUCCEEDED(CodeDirectly(speech, CLSID_SpeechDecoder, direct));
    std::vector<std::vector<TestSample>> decoded;
    ASSERT_HRESULT_SUCCEEDED(ReadAsf(file.Path(), {CLSID_SpeechDecoder}, decoded));
    ASSERT_EQ(decoded[0].size(), direct.size());
    ASSERT_EQ(decoded[0].size(), asf.streams[0].objects.size()) << "one decoded block per speech frame";
    for (size_t i = 0; i < direct.size(); i++)
    {
        EXPECT_EQ(decoded[0][i].data, direct[i].data) << "frame " << i;
        // The decoder counts its own times from the first frame after a discontinuity, which
        // the file's first sample is; each decoded block still lasts one block.
        EXPECT_EQ(decoded[0][i].stop - decoded[0][i].start, direct[i].stop - direct[i].start) << "frame " << i;
    }
    // And the speech is still the tone's: the decoded sound holds its frequency.
    EXPECT_NEAR(ZeroCrossingHz(AsPcm(Joined(decoded[0])), kToneRate), 440.0, 15.0);
}
