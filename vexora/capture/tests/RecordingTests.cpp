// Recording the screen through the control: continuous, time-delay and manual modes, pause and
// resume, the reports on the way, and long files spread over several RIFF chunks.
#include <algorithm>
#include <functional>

#include "CaptureTestSupport.h"
#include "TestAviParser.h"
#include "ScopedEnvironment.h"

namespace {

const RECT kRegion = {40, 40, 200, 160};

class RecordingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateScreenCapture(kRegion, capture);
        ASSERT_TRUE(capture.control);
    }

    // Records in a mode until the control has got as far as `done` says; pumps messages
    // meanwhile.
    void RecordUntil(const TempPath& file, long mode, const std::function<bool()>& done)
    {
        StartCapture(capture.control.Get(), sink, file.Path(), mode);
        EXPECT_TRUE(WaitUntil(done, kCaptureWaitMs, true)) << "the capture never got that far";
        StopCapture(capture.control.Get(), sink);
    }
    std::function<bool()> Recorded(double seconds)
    {
        return [this, seconds] { return RecordedTime(capture.control.Get()) > seconds; };
    }
    std::function<bool()> Captured(long frames)
    {
        return [this, frames] { return CapturedFrames(capture.control.Get()) >= frames; };
    }

    long Counter(HRESULT (STDMETHODCALLTYPE IVexoraCapture::*getter)(long*))
    {
        long value = -1;
        EXPECT_HRESULT_SUCCEEDED((capture.control.Get()->*getter)(&value));
        return value;
    }

    ComApartment com{COINIT_APARTMENTTHREADED};
    AnimationWindow animation{kRegion.left, kRegion.top, kRegion.right - kRegion.left, kRegion.bottom - kRegion.top};
    ScreenCapture capture;
    NotificationSink sink;
};

// The animation step shown in each recorded frame (uncompressed 32-bit, bottom-up); -1 for an
// empty (dropped) chunk.
std::vector<int> FrameSteps(const ParsedAvi& avi)
{
    std::vector<int> steps;
    const ParsedStream& video = avi.streams[0];
    for (const ParsedChunkRef& chunk : video.walked)
    {
        if (chunk.size == 0)
        {
            steps.push_back(-1);
            continue;
        }
        const size_t row = avi.height / 2;
        const size_t offset = chunk.dataOffset + (row * avi.width + avi.width / 2) * 4;
        steps.push_back(offset + 3 <= avi.bytes.size() ? AnimationWindow::StepOfPixel(&avi.bytes[offset]) : -1);
    }
    return steps;
}

size_t NonEmptyChunks(const ParsedStream& stream)
{
    return static_cast<size_t>(
        std::count_if(stream.walked.begin(), stream.walked.end(), [](const ParsedChunkRef& c) { return c.size > 0; }));
}

} // namespace

TEST_F(RecordingTest, ContinuousRecordingOfTheAnimation)
{
    TempPath file(L"continuous.avi");
    RecordUntil(file, 0, Recorded(2.5));

    // Reports, in order: preparing, capturing, progress while capturing, stopped, completed.
    const std::vector<Notification>& got = sink.Received();
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(got[0].code, 0u);
    EXPECT_EQ(got[0].value, 3);
    EXPECT_EQ(got[1].code, 0u);
    EXPECT_EQ(got[1].value, 4);
    const auto progress = std::count_if(got.begin(), got.end(), [](const Notification& n) { return n.code == 3; });
    EXPECT_GE(progress, 3);
    EXPECT_EQ(got[got.size() - 2].code, 0u);
    EXPECT_EQ(got[got.size() - 2].value, 1);
    EXPECT_EQ(got.back().code, 1u);
    EXPECT_EQ(got.back().value, 1);
    long result = 0;
    ASSERT_HRESULT_SUCCEEDED(capture.control->get_CaptureResult(&result));
    EXPECT_EQ(result, 1);
    BSTR target = NULL;
    ASSERT_HRESULT_SUCCEEDED(capture.control->get_TargetFile(&target));
    EXPECT_EQ(ToBstrText(target), file.Path());

    ParsedAvi avi;
    ASSERT_TRUE(ParseAviFile(file.Path(), avi));
    EXPECT_TRUE(avi.faults.empty()) << avi.faults.front();
    ASSERT_EQ(avi.streams.size(), 1u);
    EXPECT_EQ(avi.width, static_cast<uint32_t>(kRegion.right - kRegion.left));
    EXPECT_EQ(avi.height, static_cast<uint32_t>(kRegion.bottom - kRegion.top));

    // The counters describe the file: captured frames are the chunks with data, dropped ones
    // the empty chunks that keep the timing, and the duration is the stream's length.
    const long captured = Counter(&IVexoraCapture::get_CapturedFrames);
    const long dropped = Counter(&IVexoraCapture::get_DroppedFrames);
    const ParsedStream& video = avi.streams[0];
    EXPECT_EQ(static_cast<size_t>(captured), NonEmptyChunks(video));
    EXPECT_EQ(static_cast<uint32_t>(captured + dropped), video.length);
    double duration = 0;
    ASSERT_HRESULT_SUCCEEDED(capture.control->get_Duration(&duration));
    EXPECT_NEAR(duration, video.length * (static_cast<double>(video.scale) / video.rate), 0.002);
    EXPECT_GT(duration, 2.0);
    EXPECT_LT(duration, 4.5);

    // The frames show the animation running forward.
    std::vector<int> steps;
    for (int s : FrameSteps(avi))
    {
        if (s >= 0)
        {
            steps.push_back(s);
        }
    }
    ASSERT_GE(steps.size(), static_cast<size_t>(captured) * 9 / 10) << "frames without the animation";
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    EXPECT_GE(steps.back() - steps.front(), 15);

    long state = -1;
    ASSERT_HRESULT_SUCCEEDED(capture.control->get_State(&state));
    EXPECT_EQ(state, 1);
}

TEST_F(RecordingTest, CaptureSettingsChangeTheNextRecording)
{
    TempPath first(L"region1.avi");
    RecordUntil(first, 0, Captured(3));
    const RECT smaller = {kRegion.left, kRegion.top, kRegion.left + 64, kRegion.top + 48};
    SetCaptureRegion(capture.torvex.Get(), smaller);
    sink.Clear();
    TempPath second(L"region2.avi");
    RecordUntil(second, 0, Captured(3));

    ParsedAvi a;
    ParsedAvi b;
    ASSERT_TRUE(ParseAviFile(first.Path(), a));
    ASSERT_TRUE(ParseAviFile(second.Path(), b));
    EXPECT_EQ(a.width, 160u);
    EXPECT_EQ(b.width, 64u);
    EXPECT_EQ(b.height, 48u);
}

TEST_F(RecordingTest, TimeDelaySpacesTheFrames)
{
    ASSERT_HRESULT_SUCCEEDED(capture.control->put_FrameDelay(0.5));
    TempPath file(L"delay.avi");
    RecordUntil(file, 5, Captured(6));
    ParsedAvi avi;
    ASSERT_TRUE(ParseAviFile(file.Path(), avi));
    const std::vector<int> steps = FrameSteps(avi);
    const long captured = Counter(&IVexoraCapture::get_CapturedFrames);
    EXPECT_EQ(static_cast<size_t>(captured), steps.size());
    EXPECT_EQ(Counter(&IVexoraCapture::get_DroppedFrames), 0);
    EXPECT_GE(steps.size(), 4u);
    EXPECT_LE(steps.size(), 8u);
    // Half a second between frames is five animation steps. A busy machine takes one frame's
    // picture a step or more late (the first one, while the graph starts, most of all), which
    // shortens the step to the next: each frame shows a later picture than the one before, and the
    // recording as a whole spaces its frames five steps apart.
    for (size_t i = 0; i < steps.size(); ++i)
    {
        ASSERT_GE(steps[i], 0) << "frame " << i;
        if (i > 0)
        {
            EXPECT_GT(steps[i], steps[i - 1]) << "frame " << i;
        }
    }
    if (steps.size() >= 2)
    {
        const int intervals = static_cast<int>(steps.size()) - 1;
        const int span = steps.back() - steps.front();
        EXPECT_GE(span, 4 * intervals) << "steps over " << intervals << " intervals";
        EXPECT_LE(span, 7 * intervals) << "steps over " << intervals << " intervals";
    }
}

TEST_F(RecordingTest, ManualModeWritesTheFramesAsked)
{
    TempPath file(L"manual.avi");
    StartCapture(capture.control.Get(), sink, file.Path(), 4);
    // The device delivers frames all the while; only the ones asked for are taken.
    PumpMessagesFor(400);
    for (long i = 1; i <= 3; ++i)
    {
        ASSERT_HRESULT_SUCCEEDED(capture.control->CaptureOneFrame());
        ASSERT_TRUE(WaitUntil(Captured(i), kCaptureWaitMs, true)) << "frame " << i << " was not taken";
    }
    PumpMessagesFor(400);
    StopCapture(capture.control.Get(), sink);
    ParsedAvi avi;
    ASSERT_TRUE(ParseAviFile(file.Path(), avi));
    EXPECT_EQ(avi.streams[0].length, 3u);
    EXPECT_EQ(NonEmptyChunks(avi.streams[0]), 3u);
    EXPECT_EQ(Counter(&IVexoraCapture::get_CapturedFrames), 3);
    // Outside capturing there is no frame to take.
    EXPECT_TRUE(FAILED(capture.control->CaptureOneFrame()));
}

TEST_F(RecordingTest, PauseAndResumeLeaveNoGap)
{
    TempPath file(L"paused.avi");
    StartCapture(capture.control.Get(), sink, file.Path(), 0);
    ASSERT_TRUE(WaitUntil(Recorded(0.9), kCaptureWaitMs, true));
    ASSERT_HRESULT_SUCCEEDED(capture.control->Pause());
    long state = -1;
    ASSERT_HRESULT_SUCCEEDED(capture.control->get_State(&state));
    EXPECT_EQ(state, 5);
    // A pause of a second and a half: fifteen steps of the animation go by unrecorded.
    PumpMessagesFor(1500);
    const double beforeResume = RecordedTime(capture.control.Get());
    ASSERT_HRESULT_SUCCEEDED(capture.control->Resume());
    ASSERT_TRUE(WaitUntil(Recorded(beforeResume + 0.9), kCaptureWaitMs, true));
    StopCapture(capture.control.Get(), sink);

    ParsedAvi avi;
    ASSERT_TRUE(ParseAviFile(file.Path(), avi));
    const std::vector<int> steps = FrameSteps(avi);
    // About two seconds recorded, not three and a half; the pause jumps the animation but
    // leaves no run of empty chunks in the file.
    double duration = 0;
    ASSERT_HRESULT_SUCCEEDED(capture.control->get_Duration(&duration));
    EXPECT_LT(duration, 2.9);
    EXPECT_GT(duration, 1.2);
    int jump = 0;
    int emptyRun = 0;
    int longestEmptyRun = 0;
    for (size_t i = 1; i < steps.size(); ++i)
    {
        emptyRun = steps[i] < 0 ? emptyRun + 1 : 0;
        longestEmptyRun = std::max(longestEmptyRun, emptyRun);
        if (steps[i] >= 0 && steps[i - 1] >= 0)
        {
            jump = std::max(jump, steps[i] - steps[i - 1]);
        }
    }
    EXPECT_GE(jump, 10) << "the pause is not in the pictures";
    EXPECT_LT(longestEmptyRun, 5);
}

TEST_F(RecordingTest, StopWhilePausedCompletesTheFile)
{
    TempPath file(L"stoppaused.avi");
    StartCapture(capture.control.Get(), sink, file.Path(), 0);
    ASSERT_TRUE(WaitUntil(Captured(3), kCaptureWaitMs, true));
    ASSERT_HRESULT_SUCCEEDED(capture.control->Pause());
    // Stopped a while into the pause.
    PumpMessagesFor(300);
    StopCapture(capture.control.Get(), sink);
    EXPECT_EQ(sink.Received().back().value, 1);
    ParsedAvi avi;
    ASSERT_TRUE(ParseAviFile(file.Path(), avi));
    EXPECT_TRUE(avi.faults.empty());
    EXPECT_GT(avi.streams[0].length, 2u);
}

TEST_F(RecordingTest, LongRecordingSpansSeveralRiffChunksWithOpenDmlIndexes)
{
    // 160 x 120 x 4 bytes a frame: a 256 KB split gives a RIFF chunk every few frames.
    ScopedEnvironment split(L"VEXORA_AVI_RIFF_SPLIT_BYTES", L"262144");
    TempPath file(L"split.avi");
    RecordUntil(file, 0, Captured(20));
    ParsedAvi avi;
    ASSERT_TRUE(ParseAviFile(file.Path(), avi));
    EXPECT_TRUE(avi.faults.empty()) << avi.faults.front();
    ASSERT_GE(avi.riffTypes.size(), 3u);
    EXPECT_EQ(avi.riffTypes[1], Fourcc("AVIX"));
    EXPECT_TRUE(avi.hasOdml);
    const ParsedStream& video = avi.streams[0];
    EXPECT_GE(video.super.size(), 3u);
    ASSERT_EQ(video.indexed.size(), video.walked.size());
    for (size_t i = 0; i < video.walked.size(); ++i)
    {
        EXPECT_EQ(video.indexed[i].dataOffset, video.walked[i].dataOffset);
    }
    EXPECT_EQ(video.walked.size(), static_cast<size_t>(Counter(&IVexoraCapture::get_CapturedFrames) +
                                                       Counter(&IVexoraCapture::get_DroppedFrames)));
}
