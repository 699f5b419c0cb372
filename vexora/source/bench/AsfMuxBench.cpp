// The toolkit's ASF mux beside its AVI mux on a minute of a full HD screen recording, apart from
// any capture (not a test: CI does not run it; run it with scripts/asf-bench.sh, which pins it to
// one core; KOVA_ASF_BENCH_SECONDS sets another length). The program first codes its fixtures, 30
// frames a second of 1920 x 1080 pictures through the screen codec's encoder filter and a tone
// through the toolkit's ACM compressor (IMA ADPCM), as a recording's streams arrive: typing on a
// desktop, every frame coded (the common recording: small frames, the muxes' cost per sample),
// and a busy desktop, a few frames coded and the cycle repeated (large frames, their cost per
// byte; a busy frame makes the encoder write thousands of debugger trace lines, a wineserver
// round trip each under Wine). It then pushes the coded samples, as they are, from test push
// sources into each mux in turn, a few rounds, and prints the time per frame (the whole run of
// the graph, the sources' copies of the samples included), the multiple of real time and each
// file's size; last it reads both files back through the toolkit's ASF and AVI sources. Only what
// each result must hold is checked: every sample written, the files whole, the pictures read back
// as they went in.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchScenePlan.h"
#include "CAcmCompressor.h"
#include "CAsfMux.h"
#include "CAsfSourceFilter.h"
#include "CAviMux.h"
#include "CAviSourceFilter.h"
#include "CTestGraph.h"
#include "CTestPushSource.h"
#include "CaptureTestSupport.h"
#include "RecordingSinks.h"
#include "ScrBenchScenes.h"
#include "TestAsfParser.h"
#include "TestAviParser.h"
#include "TestGraphPins.h"
#include "ToneTools.h"

namespace {

const long kWidth = 1920;
const long kHeight = 1080;
// The fixture's length, a minute unless the environment names another.
const int kSeconds = [] {
    const char* text = std::getenv("KOVA_ASF_BENCH_SECONDS");
    const int seconds = text != NULL ? std::atoi(text) : 0;
    return seconds > 0 ? seconds : 60;
}();
const int kFramesPerSecond = 30;
const int kFrames = kSeconds * kFramesPerSecond;
const REFERENCE_TIME kSecond = 10000000;
const REFERENCE_TIME kFrameTime = kSecond / kFramesPerSecond;
// The tone: 16-bit mono, a tenth of a second per sample, as a recording's sound arrives.
const DWORD kToneRate = 22050;
const int kToneBlocksPerSecond = 10;
const long kToneBlockFrames = kToneRate / kToneBlocksPerSecond;
// The busy desktop's coded cycle: a key frame and its deltas.
const int kBusyCodedFrames = 5;
// Rounds of each mux; the median is the figure.
const int kRounds = 3;
// Coding the fixture codes every frame; far beyond what a loaded machine takes.
const DWORD kCodingWaitMs = 30 * 60 * 1000;
const DWORD kRunWaitMs = 10 * 60 * 1000;
// The screen codec's encoder filter.
const CLSID CLSID_ScreenEncoder = {0xE2B7DC23, 0x38C5, 0x11D5, {0x91, 0xF6, 0x00, 0x10, 0x4B, 0xDB, 0x8F, 0xF9}};
// The targets: the ASF mux at least this many times real time on one core, and its file within
// this share of the AVI file's size.
const double kRealTimeTarget = 20.0;
const double kSizeShareTarget = 0.02;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// `frames` pictures of the scene, a frame every 30th of a second.
TestStreamPlan ScenePlan(CScrBenchScene::Kind kind, int frames)
{
    return ::ScenePlan(kind, kWidth, kHeight, frames, kFrameTime);
}

TestStreamPlan TonePlan()
{
    return ::TonePlan(MakeTone(440.0, 8000, kToneRate, static_cast<size_t>(kToneRate) * kSeconds), kToneRate,
                      kToneBlockFrames);
}

// A coded stream as its coder delivered it: the connected type and every sample with its times.
struct CodedStream
{
    CMediaType type;
    std::vector<TestSample> samples;
};

size_t BytesOf(const std::vector<TestSample>& samples)
{
    size_t bytes = 0;
    for (const TestSample& sample : samples)
    {
        bytes += sample.data.size();
    }
    return bytes;
}

// A push source's plan delivering the coded samples again, each with its own times and flag.
TestStreamPlan PlanOfCoded(const CodedStream& stream)
{
    TestStreamPlan plan = PlanOfSamples(stream.type, stream.samples, kFrameTime);
    std::shared_ptr<std::vector<TestSample>> times = std::make_shared<std::vector<TestSample>>(stream.samples.size());
    for (size_t i = 0; i < stream.samples.size(); i++)
    {
        (*times)[i].start = stream.samples[i].start;
        (*times)[i].stop = stream.samples[i].stop;
    }
    plan.start = [times](int n) { return (*times)[n].start; };
    plan.stop = [times](int n) { return (*times)[n].stop; };
    return plan;
}

// Adds a source of the plan and connects it through the coder (when there is one) to `to`.
HRESULT AddStream(CTestGraph& graph, const TestStreamPlan& plan, IBaseFilter* coder, IBaseFilter* to)
{
    ComPtr<IBaseFilter> source;
    HRESULT hr = CTestPushSource::Create(plan, source.Receive());
    hr = SUCCEEDED(hr) ? graph.Add(source.Get(), NULL) : hr;
    IBaseFilter* from = source.Get();
    if (coder != NULL)
    {
        hr = SUCCEEDED(hr) ? graph.Add(coder, NULL) : hr;
        hr = SUCCEEDED(hr) ? graph.ConnectDirect(from, coder) : hr;
        from = coder;
    }
    return SUCCEEDED(hr) ? graph.ConnectDirect(from, to) : hr;
}

// The plan's samples through the coder into a recording sink: the coder's output type and
// samples go to `coded`.
HRESULT Code(const TestStreamPlan& plan, IBaseFilter* coder, CodedStream& coded)
{
    CTestGraph graph;
    ComPtr<IBaseFilter> holder;
    CTestRecordingSink* sink = CreateHeldRecordingSink(holder);
    HRESULT hr = sink != NULL ? graph.Add(sink->Filter(), L"sink") : E_OUTOFMEMORY;
    hr = SUCCEEDED(hr) ? AddStream(graph, plan, coder, sink->Filter()) : hr;
    hr = SUCCEEDED(hr) ? RunUntilSinksEnd(graph, {sink}, kCodingWaitMs) : hr;
    if (SUCCEEDED(hr))
    {
        coded.type = sink->ConnectedType();
        coded.samples = sink->Samples();
    }
    return hr;
}

// `frames` pictures of the scene coded by the screen codec's encoder filter.
HRESULT CodePictures(CScrBenchScene::Kind kind, int frames, CodedStream& coded)
{
    ComPtr<IBaseFilter> encoder;
    const HRESULT hr = CoCreateInstance(CLSID_ScreenEncoder, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                        reinterpret_cast<void**>(encoder.Receive()));
    return SUCCEEDED(hr) ? Code(ScenePlan(kind, frames), encoder.Get(), coded) : hr;
}

// The tone coded as IMA ADPCM by the toolkit's ACM compressor (its default).
HRESULT CodeSound(CodedStream& coded)
{
    ComPtr<IBaseFilter> compressor;
    const HRESULT hr = CreateFilter(CAcmCompressor::CreateInstance, compressor);
    return SUCCEEDED(hr) ? Code(TonePlan(), compressor.Get(), coded) : hr;
}

// The coded cycle repeated to the fixture's length, each sample at its own frame's time.
void RepeatToLength(CodedStream& coded)
{
    const std::vector<TestSample> cycle = coded.samples;
    coded.samples.resize(kFrames);
    for (int n = 0; n < kFrames; n++)
    {
        coded.samples[n] = cycle[n % cycle.size()];
        coded.samples[n].start = REFERENCE_TIME(n) * kFrameTime;
        coded.samples[n].stop = REFERENCE_TIME(n + 1) * kFrameTime;
    }
}

// Pushes the coded streams through a mux of the factory into `path`; the run's seconds go to
// `elapsed`.
HRESULT Mux(LPFNNewCOMObject create, const CodedStream& video, const CodedStream& sound, const std::wstring& path,
            double& elapsed)
{
    CTestGraph graph;
    ComPtr<IBaseFilter> mux;
    ComPtr<IFileSinkFilter> sink;
    HRESULT hr = CreateFilter(create, mux);
    hr = SUCCEEDED(hr) ? mux.As(IID_IFileSinkFilter, sink) : hr;
    hr = SUCCEEDED(hr) ? sink->SetFileName(path.c_str(), NULL) : hr;
    hr = SUCCEEDED(hr) ? graph.Add(mux.Get(), L"mux") : hr;
    hr = SUCCEEDED(hr) ? AddStream(graph, PlanOfCoded(video), NULL, mux.Get()) : hr;
    hr = SUCCEEDED(hr) ? AddStream(graph, PlanOfCoded(sound), NULL, mux.Get()) : hr;
    if (FAILED(hr))
    {
        return hr;
    }
    const Clock::time_point start = Clock::now();
    hr = graph.RunToCompletion(kRunWaitMs);
    elapsed = SecondsSince(start);
    return hr;
}

// The seconds a read back takes: the file's load (the reader walks the file) and the whole run.
struct ReadTimes
{
    double load = 0;
    double total = 0;
};

// Every stream of the file through a toolkit source of the factory into recording sinks.
HRESULT ReadBack(LPFNNewCOMObject create, const std::wstring& path, std::vector<std::vector<TestSample>>& streams,
                 ReadTimes& times)
{
    const Clock::time_point start = Clock::now();
    ComPtr<IBaseFilter> source;
    ComPtr<IFileSourceFilter> file;
    HRESULT hr = CreateFilter(create, source);
    hr = SUCCEEDED(hr) ? source.As(IID_IFileSourceFilter, file) : hr;
    hr = SUCCEEDED(hr) ? file->Load(path.c_str(), NULL) : hr;
    times.load = SecondsSince(start);
    CTestGraph graph;
    hr = SUCCEEDED(hr) ? graph.Add(source.Get(), L"source") : hr;
    std::vector<ComPtr<IBaseFilter>> holders(2);
    std::vector<CTestRecordingSink*> sinks;
    for (ComPtr<IBaseFilter>& holder : holders)
    {
        CTestRecordingSink* sink = SUCCEEDED(hr) ? CreateHeldRecordingSink(holder) : NULL;
        hr = SUCCEEDED(hr) && sink == NULL ? E_OUTOFMEMORY : hr;
        hr = SUCCEEDED(hr) ? graph.Add(sink->Filter(), NULL) : hr;
        hr = SUCCEEDED(hr) ? graph.ConnectDirect(source.Get(), sink->Filter()) : hr;
        sinks.push_back(sink);
    }
    hr = SUCCEEDED(hr) ? RunUntilSinksEnd(graph, sinks, kRunWaitMs) : hr;
    times.total = SecondsSince(start);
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

uint64_t FileBytes(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
    {
        return 0;
    }
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// How many of the samples read back differ from the ones pushed, in bytes or key flag.
size_t Differing(const std::vector<TestSample>& pushed, const std::vector<TestSample>& read)
{
    size_t differing = pushed.size() > read.size() ? pushed.size() - read.size() : read.size() - pushed.size();
    for (size_t i = 0; i < std::min(pushed.size(), read.size()); i++)
    {
        differing += pushed[i].data != read[i].data || pushed[i].sync != read[i].sync ? 1 : 0;
    }
    return differing;
}

void ReportMux(const char* what, const std::vector<double>& rounds, uint64_t bytes, const char* target)
{
    const double elapsed = Median(rounds);
    std::printf("%-4s mux: %.3f ms per frame (median of %zu: %.2f s for %d frames), %6.1f x real time%s; "
                "file %.2f MB\n",
                what, 1000.0 * elapsed / kFrames, rounds.size(), elapsed, kFrames, kSeconds / elapsed, target,
                static_cast<double>(bytes) / 1e6);
    std::fflush(stdout);
}

void ReportRead(const char* what, const ReadTimes& times)
{
    std::printf("%-4s source: read back in %.2f s (load %.2f s), %.3f ms per frame, %6.1f x real time\n", what,
                times.total, times.load, 1000.0 * times.total / kFrames, kSeconds / times.total);
    std::fflush(stdout);
}

void ReportFixture(const char* what, const CodedStream& video, double elapsed)
{
    size_t keys = 0;
    for (const TestSample& sample : video.samples)
    {
        keys += sample.sync ? 1 : 0;
    }
    std::printf("fixture, %s: %zu frames (%zu key frames), %.2f MB, %.3f MB per second, coded in %.1f s\n", what,
                video.samples.size(), keys, static_cast<double>(BytesOf(video.samples)) / 1e6,
                static_cast<double>(BytesOf(video.samples)) / 1e6 / kSeconds, elapsed);
    std::fflush(stdout);
}

// Both muxes on the pictures with the sound, both files checked and read back.
void MeasureMuxes(const char* scene, const CodedStream& video, const CodedStream& sound)
{
    TempPath asfFile(L"asf-bench.asf");
    TempPath aviFile(L"asf-bench.avi");
    std::vector<double> asfRounds;
    std::vector<double> aviRounds;
    // The muxes take turns, so that a change of the machine's load falls on both.
    for (int round = 0; round < kRounds; round++)
    {
        double elapsed = 0;
        ASSERT_HRESULT_SUCCEEDED(Mux(CAsfMux::CreateInstance, video, sound, asfFile.Path(), elapsed));
        asfRounds.push_back(elapsed);
        ASSERT_HRESULT_SUCCEEDED(Mux(CAviMux::CreateInstance, video, sound, aviFile.Path(), elapsed));
        aviRounds.push_back(elapsed);
    }

    // Both files hold every sample, whole.
    uint64_t asfPackets = 0;
    uint32_t packetSize = 0;
    {
        ParsedAsf asf;
        ASSERT_TRUE(ParseAsfFile(asfFile.Path(), asf));
        EXPECT_TRUE(asf.faults.empty()) << asf.faults.front();
        ASSERT_EQ(asf.streams.size(), 2u);
        EXPECT_EQ(asf.streams[0].objects.size(), video.samples.size());
        EXPECT_EQ(asf.streams[1].objects.size(), sound.samples.size());
        asfPackets = asf.packetCount;
        packetSize = asf.packetSize;
    }
    {
        ParsedAvi avi;
        ASSERT_TRUE(ParseAviFile(aviFile.Path(), avi));
        EXPECT_TRUE(avi.faults.empty()) << avi.faults.front();
        ASSERT_EQ(avi.streams.size(), 2u);
        EXPECT_EQ(avi.streams[0].indexed.size(), video.samples.size());
    }

    const uint64_t asfBytes = FileBytes(asfFile.Path());
    const uint64_t aviBytes = FileBytes(aviFile.Path());
    std::printf("-- %s, %d s with IMA ADPCM sound (coded samples %.2f MB)\n", scene, kSeconds,
                static_cast<double>(BytesOf(video.samples) + BytesOf(sound.samples)) / 1e6);
    char target[64];
    std::snprintf(target, sizeof(target), " (target: at least %.0f x)", kRealTimeTarget);
    ReportMux("ASF", asfRounds, asfBytes, target);
    ReportMux("AVI", aviRounds, aviBytes, "");
    const double share =
        (static_cast<double>(asfBytes) - static_cast<double>(aviBytes)) / static_cast<double>(aviBytes);
    std::printf("ASF file %+.2f %% of the AVI file's size (target: within %.0f %%); %llu packets of %u bytes\n",
                100.0 * share, 100.0 * kSizeShareTarget, static_cast<unsigned long long>(asfPackets),
                static_cast<unsigned>(packetSize));
    std::fflush(stdout);

    // Read back: every picture as it was pushed, and the sound's every byte (the AVI source may
    // cut it into blocks of its own).
    const struct
    {
        const char* name;
        LPFNNewCOMObject create;
        const std::wstring path;
    } sources[] = {{"ASF", CAsfSourceFilter::CreateInstance, asfFile.Path()},
                   {"AVI", CAviSourceFilter::CreateInstance, aviFile.Path()}};
    for (const auto& source : sources)
    {
        SCOPED_TRACE(source.name);
        std::vector<std::vector<TestSample>> streams;
        ReadTimes times;
        ASSERT_HRESULT_SUCCEEDED(ReadBack(source.create, source.path, streams, times));
        ReportRead(source.name, times);
        EXPECT_EQ(Differing(video.samples, streams[0]), 0u);
        EXPECT_EQ(BytesOf(streams[1]), BytesOf(sound.samples));
    }
}

class AsfMuxBench : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        RegisterModules();
        ComApartment com{COINIT_MULTITHREADED};
        s_typing = new CodedStream;
        s_busy = new CodedStream;
        s_sound = new CodedStream;
        Clock::time_point start = Clock::now();
        ASSERT_HRESULT_SUCCEEDED(CodePictures(CScrBenchScene::Typing, kFrames, *s_typing));
        ASSERT_EQ(s_typing->samples.size(), static_cast<size_t>(kFrames));
        ReportFixture("typing, every frame coded", *s_typing, SecondsSince(start));
        start = Clock::now();
        ASSERT_HRESULT_SUCCEEDED(CodePictures(CScrBenchScene::Busy, kBusyCodedFrames, *s_busy));
        ASSERT_EQ(s_busy->samples.size(), static_cast<size_t>(kBusyCodedFrames));
        ASSERT_TRUE(s_busy->samples[0].sync);
        const double busyElapsed = SecondsSince(start);
        RepeatToLength(*s_busy);
        ReportFixture("busy desktop, a coded cycle repeated", *s_busy, busyElapsed);
        ASSERT_HRESULT_SUCCEEDED(CodeSound(*s_sound));
        ASSERT_FALSE(s_sound->samples.empty());
        std::printf("fixture, sound: %zu IMA ADPCM blocks, %.2f MB\n", s_sound->samples.size(),
                    static_cast<double>(BytesOf(s_sound->samples)) / 1e6);
        std::fflush(stdout);
    }
    static void TearDownTestSuite()
    {
        delete s_typing;
        delete s_busy;
        delete s_sound;
        s_typing = s_busy = s_sound = NULL;
    }

    static CodedStream* s_typing;
    static CodedStream* s_busy;
    static CodedStream* s_sound;
    ComApartment com{COINIT_MULTITHREADED};
};

CodedStream* AsfMuxBench::s_typing = NULL;
CodedStream* AsfMuxBench::s_busy = NULL;
CodedStream* AsfMuxBench::s_sound = NULL;

TEST_F(AsfMuxBench, Typing)
{
    // A fixture whose coding failed stops the case here, before anything is measured.
    ASSERT_EQ(s_typing->samples.size(), static_cast<size_t>(kFrames));
    ASSERT_FALSE(s_sound->samples.empty());
    MeasureMuxes("typing", *s_typing, *s_sound);
}

TEST_F(AsfMuxBench, BusyDesktop)
{
    // A fixture whose coding failed stops the case here, before anything is measured.
    ASSERT_EQ(s_busy->samples.size(), static_cast<size_t>(kFrames));
    ASSERT_FALSE(s_sound->samples.empty());
    MeasureMuxes("busy desktop", *s_busy, *s_sound);
}

} // namespace
