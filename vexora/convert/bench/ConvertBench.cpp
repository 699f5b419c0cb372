// How fast the toolkit's conversion objects join and merge one-minute 1920 x 1080 recordings,
// as multiples of real time (not a test: CI does not run it; run it with
// scripts/convert-bench.sh, which pins it to one core; KOVA_CONVERT_BENCH_SECONDS sets another
// length). The program writes its own fixtures: two recordings of generated typing on a desktop
// coded by the screen codec's encoder filter, each with a generated tone as IMA ADPCM sound,
// through the toolkit's AVI writer (ConvertBenchRecordings, which the Join Files tool's
// benchmark shares), and a narration (a PCM tone) through the toolkit's WAV
// writer. It then runs, through the registered toolkit and in the order its callers use it, the
// join with both streams passed through, the join with the picture decoded and coded again with
// KSCR, and the merge of a recording's picture with the narration. It also prints what one
// debugger trace line costs, as the screen codec writes one per traced step. Only what each
// result must hold is checked.
#include <gtest/gtest.h>

#include <mmreg.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CTestGraph.h"
#include "CTestPushSource.h"
#include "CWavWriter.h"
#include "CaptureTestSupport.h"
#include "ConvertBenchRecordings.h"
#include "TestAviParser.h"
#include "TestGraphPins.h"
#include "TestMediaTypes.h"
#include "ToneTools.h"

namespace {

// A narration as the capture control writes one: PCM sound through the toolkit's WAV writer.
HRESULT WriteNarration(const std::wstring& path)
{
    CTestGraph graph;
    ComPtr<IBaseFilter> writer;
    ComPtr<IFileSinkFilter> sink;
    HRESULT hr = CreateFilter(CWavWriter::CreateInstance, writer);
    hr = SUCCEEDED(hr) ? writer.As(IID_IFileSinkFilter, sink) : hr;
    hr = SUCCEEDED(hr) ? sink->SetFileName(path.c_str(), NULL) : hr;
    hr = SUCCEEDED(hr) ? graph.Add(writer.Get(), L"writer") : hr;
    hr = SUCCEEDED(hr) ? AddStream(graph, TonePlan(330.0), {}, writer.Get()) : hr;
    return SUCCEEDED(hr) ? graph.RunToCompletion(kFixtureWaitMs) : hr;
}

// One input of the merge: the file's stream of the major type (its bit of the stream mask)
// read through a convert control into a sample target, its connected type given to the stream
// of the merge's source.
void PrepareMergeInput(IVexoraConvert* convert, const std::wstring& file, const wchar_t* major, long maskBit,
                       ComPtr<IVexoraSampleTarget>& target, IVexoraMultiStreamSource* source, long stream)
{
    ASSERT_HRESULT_SUCCEEDED(PutText(convert, &IVexoraConvert::put_SourceFile, file));
    ComPtr<IVexoraMultiStreamTarget> probe =
        CreateToolkitObject<IVexoraMultiStreamTarget>(CLSID_VexoraMultiStreamTarget, IID_IVexoraMultiStreamTarget);
    target = CreateToolkitObject<IVexoraSampleTarget>(CLSID_VexoraSampleTarget, IID_IVexoraSampleTarget);
    ASSERT_TRUE(probe && target);
    ASSERT_HRESULT_SUCCEEDED(probe->put_StreamCount(20));
    ASSERT_HRESULT_SUCCEEDED(convert->put_TargetObject(probe.Get()));
    long mask = 0;
    ASSERT_HRESULT_SUCCEEDED(convert->get_StreamMask(&mask));
    ASSERT_NE(mask & maskBit, 0);
    ASSERT_HRESULT_SUCCEEDED(convert->ResetTarget());
    ASSERT_HRESULT_SUCCEEDED(target->put_AcceptedType(TypeOf(major, kNull).Get()));
    ASSERT_HRESULT_SUCCEEDED(convert->put_TargetObject(target.Get()));
    ASSERT_HRESULT_SUCCEEDED(convert->Start());
    ComPtr<IVexoraMediaType> connected;
    ASSERT_HRESULT_SUCCEEDED(target->get_ConnectedType(connected.Receive()));
    ASSERT_HRESULT_SUCCEEDED(source->put_MediaType(stream, connected.Get()));
}

// Every sample of an input into its stream of the merge's source, then the stream's end.
void CopySamples(IVexoraConvert* convert, IVexoraSampleTarget* target, IVexoraMultiStreamSource* source, long stream)
{
    ComPtr<IVexoraSample> sample;
    REFERENCE_TIME stop = 0;
    while (target->NextSample(kNextSampleMs, sample.Receive()) == S_OK)
    {
        ASSERT_HRESULT_SUCCEEDED(CopySample(sample.Get(), source, stream, 0, &stop));
        sample.Reset();
    }
    ASSERT_HRESULT_SUCCEEDED(convert->Stop());
    ASSERT_HRESULT_SUCCEEDED(source->EndStream(stream, kEndMs));
}

// The merge: the recording's picture and the narration's sound into `path`.
void Merge(const std::wstring& recording, const std::wstring& narration, const std::wstring& path)
{
    ComPtr<IVexoraConvert> writer = CreateToolkitObject<IVexoraConvert>(CLSID_VexoraConvert, IID_IVexoraConvert);
    ComPtr<IVexoraConvert> video = CreateToolkitObject<IVexoraConvert>(CLSID_VexoraConvert, IID_IVexoraConvert);
    ComPtr<IVexoraConvert> audio = CreateToolkitObject<IVexoraConvert>(CLSID_VexoraConvert, IID_IVexoraConvert);
    ComPtr<IVexoraMultiStreamSource> source =
        CreateToolkitObject<IVexoraMultiStreamSource>(CLSID_VexoraMultiStreamSource, IID_IVexoraMultiStreamSource);
    ASSERT_TRUE(writer && video && audio && source);
    ASSERT_HRESULT_SUCCEEDED(writer->put_TargetFormat(0));
    ASSERT_HRESULT_SUCCEEDED(source->put_StreamCount(2));
    ComPtr<IVexoraSampleTarget> pictures;
    ComPtr<IVexoraSampleTarget> sound;
    PrepareMergeInput(video.Get(), recording, kVideo, 2, pictures, source.Get(), 0);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    PrepareMergeInput(audio.Get(), narration, kAudio, 1, sound, source.Get(), 1);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_HRESULT_SUCCEEDED(writer->put_SourceObject(source.Get()));
    ASSERT_HRESULT_SUCCEEDED(PutText(writer.Get(), &IVexoraConvert::put_TargetFile, path));
    ASSERT_HRESULT_SUCCEEDED(writer->Start());
    CopySamples(video.Get(), pictures.Get(), source.Get(), 0);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    CopySamples(audio.Get(), sound.Get(), source.Get(), 1);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    long state = 0;
    ASSERT_HRESULT_SUCCEEDED(writer->get_State(&state));
    if (state == 2)
    {
        ASSERT_HRESULT_SUCCEEDED(writer->Stop());
    }
    pictures.Reset();
    sound.Reset();
    ASSERT_HRESULT_SUCCEEDED(video->ResetTarget());
    ASSERT_HRESULT_SUCCEEDED(video->ResetSource());
    ASSERT_HRESULT_SUCCEEDED(audio->ResetTarget());
    ASSERT_HRESULT_SUCCEEDED(audio->ResetSource());
    ASSERT_HRESULT_SUCCEEDED(writer->ResetSource());
    ASSERT_HRESULT_SUCCEEDED(writer->ResetTarget());
}

class ConvertBench : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ReportTraceCost();
        s_first = new TempPath(L"convert-bench-first.avi");
        s_second = new TempPath(L"convert-bench-second.avi");
        s_narration = new TempPath(L"convert-bench-narration.wav");
        WriteBenchRecordings(s_first->Path(), s_second->Path());
        ASSERT_FALSE(HasFatalFailure());
        ComApartment com{COINIT_APARTMENTTHREADED};
        ASSERT_HRESULT_SUCCEEDED(WriteNarration(s_narration->Path()));
    }
    static void TearDownTestSuite()
    {
        delete s_first;
        delete s_second;
        delete s_narration;
        s_first = s_second = s_narration = NULL;
    }

    // What one debugger trace line costs in this process: the screen codec writes one per
    // traced step, so its share of the coding figures can be told.
    static void ReportTraceCost()
    {
        const int kLines = 20000;
        Stopwatch watch;
        for (int i = 0; i < kLines; i++)
        {
            OutputDebugStringA("convert bench: one trace line\n");
        }
        std::printf("one debugger trace line: %.2f us (%s)\n", 1e6 * watch.Elapsed() / kLines,
                    IsDebuggerPresent() ? "a debugger is attached" : "no debugger attached");
        std::fflush(stdout);
    }

    static TempPath* s_first;
    static TempPath* s_second;
    static TempPath* s_narration;
    ComApartment com{COINIT_APARTMENTTHREADED};
};

TempPath* ConvertBench::s_first = NULL;
TempPath* ConvertBench::s_second = NULL;
TempPath* ConvertBench::s_narration = NULL;

TEST_F(ConvertBench, JoinPassedThrough)
{
    TempPath joined(L"convert-bench-joined.avi");
    Stopwatch watch;
    Join({s_first->Path(), s_second->Path()}, kNull, L"", joined.Path());
    const double elapsed = watch.Elapsed();
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<size_t> chunks = ChunksOf(joined.Path());
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0], static_cast<size_t>(2 * kSeconds * kFramesPerSecond));
    Report("join, passed through (2 recordings)", 2.0 * kSeconds, elapsed, " (target: at least 5 x)");
}

TEST_F(ConvertBench, JoinDecodedAndCodedAgainWithKscr)
{
    TempPath joined(L"convert-bench-joined-kscr.avi");
    Stopwatch watch;
    Join({s_first->Path(), s_second->Path()}, kRgb24, kKscrEncoderMoniker, joined.Path());
    const double elapsed = watch.Elapsed();
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<size_t> chunks = ChunksOf(joined.Path());
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0], static_cast<size_t>(2 * kSeconds * kFramesPerSecond));
    Report("join, picture decoded and coded again (KSCR)", 2.0 * kSeconds, elapsed, "");
}

TEST_F(ConvertBench, MergeOfARecordingsPictureWithANarration)
{
    TempPath merged(L"convert-bench-merged.avi");
    Stopwatch watch;
    Merge(s_first->Path(), s_narration->Path(), merged.Path());
    const double elapsed = watch.Elapsed();
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<size_t> chunks = ChunksOf(merged.Path());
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0], static_cast<size_t>(kSeconds * kFramesPerSecond));
    EXPECT_GT(chunks[1], 0u);
    Report("merge, picture and narration", kSeconds, elapsed, " (target: at least 10 x)");
}

} // namespace
