// How fast the toolkit's conversion objects join and merge one-minute 1920 x 1080 recordings,
// as multiples of real time (not a test: CI does not run it; run it with
// scripts/convert-bench.sh, which pins it to one core; KOVA_CONVERT_BENCH_SECONDS sets another
// length). The program writes its own fixtures: two recordings of generated typing on a desktop
// coded by the screen codec's encoder filter, each with a generated tone as IMA ADPCM sound,
// through the toolkit's AVI writer, and a narration (a PCM tone) through the toolkit's WAV
// writer (ConvertBenchRecordings, which the Join Files and Replace Audio benchmarks share). It
// then runs, through the registered toolkit and in the order its callers use it, the join with
// both streams passed through, the join with the picture decoded and coded again with KSCR, and
// the merge of a recording's picture with the narration. It also prints what one debugger trace
// line costs, as the screen codec writes one per traced step. Only what each result must hold is
// checked.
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
#include "CaptureTestSupport.h"
#include "ConvertBenchRecordings.h"
#include "TestAviParser.h"
#include "TestGraphPins.h"
#include "TestMediaTypes.h"
#include "ToneTools.h"

namespace {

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
