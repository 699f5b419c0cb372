// Live recordings of the session's whole screen at 15 frames a second into each target format in
// turn, two each, through the registered capture control with the screen codec and IMA ADPCM
// sound from the null sink's monitor, an animation window changing the screen: the frames the
// control captured and dropped (a full-screen grab alone runs near 17 frames a second under
// Wine, so the mux's share shows as frames dropped beyond the AVI recording's). Each recording
// runs until the control's recorded time passes its length, never for a fixed time.
#include <gtest/gtest.h>

#include <cstdio>

#include "CaptureTestSupport.h"
#include "VexoraValues.h"

namespace {

const float kLiveFrameRate = 15.0f;
const double kLiveSeconds = 20.0;
// Far beyond the recording's length on a loaded machine.
const DWORD kLiveWaitMs = static_cast<DWORD>(kLiveSeconds * 1000) + 60000;

struct LiveFigures
{
    long captured = -1;
    long dropped = -1;
    double seconds = 0;
    long long bytes = 0;
};

void RecordScreen(long format, const TempPath& file, LiveFigures& figures)
{
    const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    ScreenCapture capture;
    CreateScreenCapture(screen, capture);
    ASSERT_TRUE(capture.control);
    ASSERT_HRESULT_SUCCEEDED(capture.torvex->put_CaptureFrameRate(kLiveFrameRate));
    ASSERT_HRESULT_SUCCEEDED(capture.control->put_TargetFormat(format));
    ComPtr<IVexoraDeviceList> compressors;
    ASSERT_HRESULT_SUCCEEDED(capture.control->get_VideoCompressors(compressors.Receive()));
    ASSERT_HRESULT_SUCCEEDED(SelectByName(compressors.Get(), kKscrEncoderMoniker));
    SelectSound(capture.control.Get(), kImaAdpcmMoniker);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_HRESULT_SUCCEEDED(capture.control->put_MasterStream(-1));
    NotificationSink sink;
    StartCapture(capture.control.Get(), sink, file.Path(), 0);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_TRUE(WaitUntil([&] { return RecordedTime(capture.control.Get()) >= kLiveSeconds; }, kLiveWaitMs, true));
    StopCapture(capture.control.Get(), sink);
    ASSERT_EQ(sink.Received().back().value, 1) << "the recording did not complete";
    ASSERT_HRESULT_SUCCEEDED(capture.control->get_CapturedFrames(&figures.captured));
    ASSERT_HRESULT_SUCCEEDED(capture.control->get_DroppedFrames(&figures.dropped));
    ASSERT_HRESULT_SUCCEEDED(capture.control->get_Duration(&figures.seconds));
    figures.bytes = file.Size();
}

} // namespace

TEST(LiveRecordingBench, WholeScreenAt15FramesPerSecondIntoAviAndAsf)
{
    ComApartment com{COINIT_APARTMENTTHREADED};
    RegisterModules();
    AnimationWindow animation(100, 100, 320, 240);
    const struct
    {
        const char* name;
        long format;
        const wchar_t* file;
    } targets[] = {{"AVI", VexoraTargetAvi, L"live-bench.avi"}, {"ASF", VexoraTargetAsf, L"live-bench.asf"}};
    // AVI, ASF, ASF, AVI: a drift of the machine's load over the run falls on both alike.
    const size_t order[] = {0, 1, 1, 0};
    long captured[2] = {0, 0};
    long dropped[2] = {0, 0};
    for (size_t t : order)
    {
        SCOPED_TRACE(targets[t].name);
        TempPath file(targets[t].file);
        LiveFigures figures;
        RecordScreen(targets[t].format, file, figures);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_GT(figures.captured, 0);
        captured[t] += figures.captured;
        dropped[t] += figures.dropped;
        std::printf("live %s: %d x %d at %.0f fps for %.1f s: %ld frames captured, %ld dropped, file %.2f MB\n",
                    targets[t].name, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), kLiveFrameRate,
                    figures.seconds, figures.captured, figures.dropped, static_cast<double>(figures.bytes) / 1e6);
        std::fflush(stdout);
    }
    std::printf("live, two recordings each: AVI %ld captured, %ld dropped; ASF %ld captured, %ld dropped: ASF dropped "
                "%+ld against AVI (target: no more)\n",
                captured[0], dropped[0], captured[1], dropped[1], dropped[1] - dropped[0]);
}
