// How fast the audio replacer merges a narration into a recording: MergeAudioAndVideo run by its
// progress prompt as Stop runs it (a copy per sample, with the prompt's waiting messages
// dispatched between steps) against the bare merge through the toolkit's objects, over the
// toolkit benchmark's one-minute 1920 x 1080 recording and its narration, as multiples of real
// time (not a test: CI does not run it; run it with scripts/replacer-bench.sh, which pins it to
// one core; KOVA_CONVERT_BENCH_SECONDS sets another length). The replacer's own work must never
// dominate: the target is within 20 % of the bare figure.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CMMConversionPromptDlg.h"
#include "CMMNarrationMerge.h"
#include "ConvertBenchRecordings.h"

namespace {

CString Ansi(const std::wstring& text)
{
    return CString(std::string(text.begin(), text.end()).c_str());
}

class ReplacerBench : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ComApartment com{COINIT_APARTMENTTHREADED};
        s_recording = new TempPath(L"replacer-bench-recording.avi");
        s_other = new TempPath(L"replacer-bench-other.avi");
        s_narration = new TempPath(L"replacer-bench-narration.wav");
        WriteBenchRecordings(s_recording->Path(), s_other->Path());
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_HRESULT_SUCCEEDED(WriteNarration(s_narration->Path()));
    }
    static void TearDownTestSuite()
    {
        delete s_recording;
        delete s_other;
        delete s_narration;
        s_recording = s_other = s_narration = nullptr;
    }

    static TempPath* s_recording;
    static TempPath* s_other;
    static TempPath* s_narration;
    ComApartment m_com{COINIT_APARTMENTTHREADED};
};

TempPath* ReplacerBench::s_recording = nullptr;
TempPath* ReplacerBench::s_other = nullptr;
TempPath* ReplacerBench::s_narration = nullptr;

TEST_F(ReplacerBench, MergeAudioAndVideoBareAndThroughTheProgressPrompt)
{
    ASSERT_TRUE(s_recording && s_narration);
    TempPath bare(L"replacer-bench-bare.avi");
    Stopwatch bareWatch;
    Merge(s_recording->Path(), s_narration->Path(), bare.Path());
    const double bareElapsed = bareWatch.Elapsed();
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<size_t> chunks = ChunksOf(bare.Path());
    ASSERT_EQ(chunks.size(), 2u);
    ASSERT_EQ(chunks[0], static_cast<size_t>(kSeconds * kFramesPerSecond));

    // The replacer's merge of the same files, as Stop runs it.
    RefPtr<IVexoraConvert> writer = CreateToolkitObject<IVexoraConvert>(CLSID_VexoraConvert, IID_IVexoraConvert);
    ASSERT_TRUE(writer);
    TempPath merged(L"replacer-bench-KMMMergeTmp.avi");
    CMMNarrationMerge merge(writer.Get());
    merge.SetMergeTempPath(Ansi(merged.Path()));
    merge.SetVideoPath(Ansi(s_recording->Path()));
    ConversionRequest request;
    request.video = Ansi(s_recording->Path());
    request.audio = Ansi(s_narration->Path());
    request.owner = &merge;
    CMMConversionPromptDlg prompt(nullptr);
    prompt.SetRequest(&request);
    prompt.SetTitle("Please wait...");
    Stopwatch watch;
    ASSERT_EQ(IDOK, prompt.DoModal());
    const double elapsed = watch.Elapsed();
    EXPECT_EQ(ChunksOf(merged.Path()), chunks);

    Report("merge, bare toolkit objects", kSeconds, bareElapsed, "");
    Report("merge, the replacer's progress prompt", kSeconds, elapsed, " (target: within 20 % of the bare merge)");
    std::printf("the replacer's merge took %+.1f %% of the bare merge's time\n", 100.0 * (elapsed / bareElapsed - 1.0));
    std::fflush(stdout);
}

} // namespace
