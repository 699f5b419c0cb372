// How fast the Join Files tool joins the toolkit benchmark's two recordings with both streams
// passed through: the whole join through the progress dialog (RunJoin, with its progress message
// for every sample and a pump at most every 10 ms) against the bare join through the toolkit's objects, as multiples
// of real time (not a test: CI does not run it; run it with scripts/join-bench.sh, which pins it
// to one core; KOVA_CONVERT_BENCH_SECONDS sets another length). The dialog's work per sample
// must never dominate: the target is within 20 % of the bare figure.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CMMConcatenateFilesPromptDlg.h"
#include "CMMMediaTarget.h"
#include "ConvertBenchRecordings.h"
#include "JoinSourceChecks.h"
#include "RefPtr.h"

namespace {

CString Ansi(const std::wstring& text)
{
    return CString(std::string(text.begin(), text.end()).c_str());
}

class JoinBench : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_first = new TempPath(L"join-bench-first.avi");
        s_second = new TempPath(L"join-bench-second.avi");
        WriteBenchRecordings(s_first->Path(), s_second->Path());
    }
    static void TearDownTestSuite()
    {
        delete s_first;
        delete s_second;
        s_first = s_second = nullptr;
    }

    static TempPath* s_first;
    static TempPath* s_second;
    ComApartment m_com{COINIT_APARTMENTTHREADED};
};

TempPath* JoinBench::s_first = nullptr;
TempPath* JoinBench::s_second = nullptr;

TEST_F(JoinBench, PassedThroughBareAndThroughTheProgressDialog)
{
    ASSERT_TRUE(s_first && s_second);
    const size_t frames = static_cast<size_t>(2 * kSeconds * kFramesPerSecond);
    TempPath bare(L"join-bench-bare.avi");
    Stopwatch bareWatch;
    Join({s_first->Path(), s_second->Path()}, kNull, L"", bare.Path());
    const double bareElapsed = bareWatch.Elapsed();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(ChunksOf(bare.Path()).at(0), frames);

    // The Join command's decisions for two recordings of one kind: both streams kept as they are.
    TempPath joined(L"join-bench-dialog.avi");
    RefPtr<CMMMediaTarget> target(new CMMMediaTarget());
    JoinParams params;
    params.destination = Ansi(joined.Path());
    params.sources.Add(Ansi(s_first->Path()));
    params.sources.Add(Ansi(s_second->Path()));
    DecideJoinStreams(params, target->GetSelectedVideoCompressor(), target->GetSelectedAudioCompressor(), &ProbeFile);
    ASSERT_TRUE(params.keepVideo && params.keepAudio && !params.resize);
    CMMConcatenateFilesPromptDlg dialog;
    dialog.SetJoinParams(&params);
    dialog.SetModel(target.Get());
    Stopwatch watch;
    ASSERT_NO_THROW(dialog.DoModal());
    const double elapsed = watch.Elapsed();
    EXPECT_EQ(ChunksOf(joined.Path()), ChunksOf(bare.Path()));

    Report("join, passed through, bare toolkit objects", 2.0 * kSeconds, bareElapsed, "");
    Report("join, passed through, progress dialog", 2.0 * kSeconds, elapsed, " (target: within 20 % of the bare join)");
    std::printf("the progress dialog's join took %+.1f %% of the bare join's time\n",
                100.0 * (elapsed / bareElapsed - 1.0));
    std::fflush(stdout);
}

} // namespace
