#include "AviTestPlans.h"

#include "CAviMux.h"
#include "CTestGraph.h"
#include "TestGraphPins.h"
#include "TestMediaTypes.h"

long CodedFrameSize(int n)
{
    return 101 + (n * 37) % 900;
}

uint8_t CodedFrameByte(int n, long i)
{
    return static_cast<uint8_t>(i < 4 ? n >> (8 * i) : n * 7 + i);
}

TestStreamPlan CodedVideoPlan(int frames, std::vector<int> slots)
{
    if (slots.empty())
    {
        for (int n = 0; n < frames; n++)
        {
            slots.push_back(n);
        }
    }
    TestStreamPlan plan;
    // The media subtype of a FOURCC: the FOURCC in the common base GUID.
    GUID subtype = {0, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
    subtype.Data1 = kCodedFourcc;
    MakeVideoType(&plan.type, subtype, 24, kCodedFourcc, 64, 48, kFrameTime);
    plan.samples = frames;
    plan.bufferSize = 2048;
    plan.fill = [](int n, BYTE* data, long) {
        const long size = CodedFrameSize(n);
        for (long i = 0; i < size; i++)
        {
            data[i] = CodedFrameByte(n, i);
        }
        return size;
    };
    plan.sync = [](int n) { return n % 5 == 0; };
    plan.start = [slots](int n) { return slots[n] * kFrameTime; };
    plan.stop = [slots](int n) { return (slots[n] + 1) * kFrameTime; };
    return plan;
}

TestStreamPlan PcmPlan(int samples)
{
    TestStreamPlan plan;
    MakePcmType(&plan.type, 22050, 1, 16);
    plan.samples = samples;
    plan.bufferSize = kPcmSampleBytes;
    plan.fill = [](int n, BYTE* data, long) {
        for (long i = 0; i < kPcmSampleBytes; i++)
        {
            data[i] = static_cast<BYTE>(n + i * 3);
        }
        return kPcmSampleBytes;
    };
    plan.start = [](int n) { return REFERENCE_TIME(n) * 1000000; };
    plan.stop = [](int n) { return REFERENCE_TIME(n + 1) * 1000000; };
    return plan;
}

HRESULT RecordPlans(IBaseFilter* mux, const std::vector<TestStreamPlan>& plans, const std::wstring& path)
{
    CTestGraph graph;
    ComPtr<IFileSinkFilter> sink;
    HRESULT hr = mux->QueryInterface(IID_IFileSinkFilter, reinterpret_cast<void**>(sink.Receive()));
    if (FAILED(hr) || FAILED(hr = sink->SetFileName(path.c_str(), NULL)) || FAILED(hr = graph.Add(mux, L"mux")))
    {
        return hr;
    }
    std::vector<ComPtr<IBaseFilter>> sources(plans.size());
    for (size_t i = 0; i < plans.size(); i++)
    {
        if (FAILED(hr = CTestPushSource::Create(plans[i], sources[i].Receive())) ||
            FAILED(hr = graph.Add(sources[i].Get(), NULL)) || FAILED(hr = graph.ConnectDirect(sources[i].Get(), mux)))
        {
            return hr;
        }
    }
    return graph.RunToCompletion(20000);
}

HRESULT RecordAvi(const std::vector<TestStreamPlan>& plans, const std::wstring& path, InterleavingMode mode,
                  LONG master)
{
    ComPtr<IBaseFilter> mux;
    HRESULT hr = CreateFilter(CAviMux::CreateInstance, mux);
    if (FAILED(hr))
    {
        return hr;
    }
    ComPtr<IConfigInterleaving> interleaving;
    ComPtr<IConfigAviMux> config;
    mux.As(IID_IConfigInterleaving, interleaving);
    mux.As(IID_IConfigAviMux, config);
    if (!interleaving || !config)
    {
        return E_NOINTERFACE;
    }
    // The test sources push as fast as they can, not in real time: a window longer than the
    // recording keeps full interleaving exact however the threads run.
    const REFERENCE_TIME window = 100000000;
    if (FAILED(hr = interleaving->put_Mode(mode)) || FAILED(hr = config->SetMasterStream(master)) ||
        FAILED(hr = interleaving->put_Interleaving(&window, NULL)))
    {
        return hr;
    }
    return RecordPlans(mux.Get(), plans, path);
}

void ExpectConsistentAvi(const ParsedAvi& avi, uint64_t split)
{
    EXPECT_TRUE(avi.faults.empty()) << avi.faults.front();
    ASSERT_FALSE(avi.riffTypes.empty());
    EXPECT_EQ(avi.riffTypes[0], Fourcc("AVI "));
    for (size_t i = 0; i < avi.riffSizes.size(); i++)
    {
        EXPECT_LE(avi.riffSizes[i] + 8, split) << "RIFF chunk " << i;
        if (i > 0)
        {
            EXPECT_EQ(avi.riffTypes[i], Fourcc("AVIX"));
        }
    }
    EXPECT_TRUE(avi.hasOdml);
    EXPECT_EQ(avi.streamCount, avi.streams.size());
    for (size_t s = 0; s < avi.streams.size(); s++)
    {
        const ParsedStream& st = avi.streams[s];
        SCOPED_TRACE("stream " + std::to_string(s));
        ASSERT_EQ(st.indexed.size(), st.walked.size());
        for (size_t k = 0; k < st.walked.size(); k++)
        {
            EXPECT_EQ(st.indexed[k].dataOffset, st.walked[k].dataOffset) << k;
            EXPECT_EQ(st.indexed[k].size, st.walked[k].size) << k;
            EXPECT_EQ(st.indexed[k].id, st.walked[k].id) << k;
        }
        // One standard index per RIFF chunk that holds data of the stream.
        EXPECT_LE(st.super.size(), avi.riffTypes.size());
        uint64_t duration = 0;
        for (const ParsedStream::Super& e : st.super)
        {
            duration += e.duration;
        }
        EXPECT_EQ(duration, st.length);
    }
    ASSERT_EQ(avi.legacy.size(), avi.firstRiffChunks.size());
    for (size_t k = 0; k < avi.legacy.size(); k++)
    {
        EXPECT_EQ(avi.legacy[k].id, avi.firstRiffChunks[k].id) << k;
        EXPECT_EQ(avi.legacy[k].dataOffset, avi.firstRiffChunks[k].dataOffset) << k;
        EXPECT_EQ(avi.legacy[k].size, avi.firstRiffChunks[k].size) << k;
    }
}

void ExpectCodedFrames(const ParsedAvi& avi, size_t stream, int frames)
{
    const ParsedStream& s = avi.streams[stream];
    ASSERT_EQ(s.indexed.size(), static_cast<size_t>(frames));
    for (int n = 0; n < frames; n++)
    {
        const ParsedChunkRef& c = s.indexed[n];
        ASSERT_EQ(c.size, static_cast<uint32_t>(CodedFrameSize(n))) << n;
        EXPECT_EQ(c.key, n % 5 == 0) << n;
        int wrong = 0;
        for (long i = 0; i < CodedFrameSize(n); i++)
        {
            wrong += avi.bytes[c.dataOffset + i] != CodedFrameByte(n, i);
        }
        EXPECT_EQ(wrong, 0) << "frame " << n;
    }
}
