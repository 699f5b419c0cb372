// Recording through the models alone, as the program does: the stream model's StartCapture with
// the coordinators answering, the source model's stop, and the completion reaching the
// observers with figures that describe the file written.
#include <algorithm>
#include <iterator>

#include "CKeldraSourcePreviewModel.h"
#include "CKeldraSourceScreenCaptureModel.h"
#include "CKeldraSourceStreamModel.h"
#include "CaptureTestSupport.h"
#include "KeldraCaptureRules.h"
#include "KeldraMessageIds.h"
#include "ModelTestSupport.h"
#include "PreviewHost.h"
#include "Registration.h"
#include "ScrKscrDecoding.h"
#include "SmallDisk.h"
#include "TestAviParser.h"

namespace {

// 163 x 121: the models round it to 160 x 120 for the recording and put it back afterwards.
const RECT kRecordRegion = {40, 40, 203, 161};

class ModelRecordingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterModules();
        model.reset(new SourceModelHolder(services, kRecordRegion));
        recording = Observe(*model->Get(), &recorder);
    }
    void TearDown() override
    {
        recording.End();
        model.reset();
    }

    CKeldraSourceModel& Model() { return *model->Get(); }
    IVexoraCapture* Control() { return Model().GetCaptureControl().Get(); }

    // Starts through the stream model; the path may be renamed by the overwrite answer.
    void Start(CString& path) { Model().GetStreamModel()->StartCapture(overwrite, interleave, round, NULL, path); }
    void RecordFor(double seconds)
    {
        ASSERT_TRUE(WaitUntil([&] { return RecordedTime(Control()) > seconds; }, kCaptureWaitMs, true))
            << "the recording did not run";
    }
    // Records sound too; false in a session without a sound capture device.
    bool UseSound()
    {
        Model().EnsureAudioDevice();
        if (!Model().IsAudioAvailable())
        {
            return false;
        }
        Model().GetStreamModel()->EnsureDefaultAudioCompressor();
        return true;
    }
    void StopAndWait()
    {
        Model().StopCapture();
        ASSERT_TRUE(recorder.WaitFor(CaptureCompletedMessageId, kCaptureWaitMs)) << "no completion";
    }

    ComApartment com{COINIT_APARTMENTTHREADED};
    AnimationWindow animation{kRecordRegion.left, kRecordRegion.top, kRecordRegion.right - kRecordRegion.left,
                              kRecordRegion.bottom - kRecordRegion.top};
    TestServices services;
    std::unique_ptr<SourceModelHolder> model;
    BroadcastRecorder recorder;
    Registration recording;
    ScriptedOverwrite overwrite{IKeldraOverwriteOptionsCoordinator::Overwrite};
    ScriptedInterleave interleave{IKeldraInterleaveOptionsCoordinator::Start};
    ScriptedRound round{IKeldraRoundSourceBoundsOptionsCoordinator::Round};
};

size_t NonEmptyChunks(const ParsedStream& stream)
{
    return static_cast<size_t>(
        std::count_if(stream.walked.begin(), stream.walked.end(), [](const ParsedChunkRef& c) { return c.size > 0; }));
}

} // namespace

TEST_F(ModelRecordingTest, RecordsTheScreenAndReportsTheFile)
{
    TempPath outer(L"models");
    ASSERT_TRUE(CreateDirectoryW(outer.Path().c_str(), NULL));
    const std::wstring target = outer.Path() + L"\\level1\\level2\\capture.avi";
    CString path(Narrow(target).c_str());
    Start(path);
    EXPECT_EQ(Model().GetCaptureState(), CKeldraSourceModel::Capturing);
    // Both missing folders were made; the area was asked about once and rounded.
    EXPECT_TRUE(GetFileAttributesW((outer.Path() + L"\\level1\\level2").c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(round.asked, 1);
    EXPECT_TRUE(overwrite.asked.empty());
    RefPtr<CKeldraSourceScreenCaptureModel> screen = Model().GetScreenCaptureModel();
    EXPECT_EQ(screen->GetCaptureWidth(), 160);
    EXPECT_EQ(screen->GetCaptureHeight(), 120);
    RecordFor(2.0);
    StopAndWait();

    // The area is back as it was, once.
    EXPECT_EQ(screen->GetCaptureWidth(), 163);
    EXPECT_EQ(screen->GetCaptureHeight(), 121);

    // Broadcasts: started, states and progress, then the state, the completion and the file.
    const std::vector<unsigned int> sequence = recorder.Sequence();
    ASSERT_GE(sequence.size(), 5u);
    EXPECT_EQ(std::find(sequence.begin(), sequence.end(), CaptureStartedMessageId) - sequence.begin(),
              std::find(sequence.begin(), sequence.end(), CaptureStateChangedMessageId) - sequence.begin() + 1)
        << "the state changes to preparing first, then the start is announced";
    EXPECT_GT(recorder.Count(CaptureProgressMessageId), 0u);
    EXPECT_EQ(sequence[sequence.size() - 3], CaptureStateChangedMessageId);
    EXPECT_EQ(sequence[sequence.size() - 2], CaptureCompletedMessageId);
    EXPECT_EQ(sequence.back(), TargetFileChangedMessageId);
    EXPECT_EQ(recorder.Count(CaptureErrorMessageId), 0u);

    const Broadcast* completed = recorder.Last(CaptureCompletedMessageId);
    ASSERT_NE(completed, nullptr);
    EXPECT_EQ(completed->file, Narrow(target));
    EXPECT_EQ(completed->succeeded, 1);
    EXPECT_EQ(recorder.Last(TargetFileChangedMessageId)->file, Narrow(target));

    ParsedAvi avi;
    ASSERT_TRUE(ParseAviFile(target, avi));
    EXPECT_TRUE(avi.faults.empty()) << avi.faults.front();
    ASSERT_GE(avi.streams.size(), 1u);
    const ParsedStream& video = avi.streams[0];
    EXPECT_EQ(video.handler, Fourcc("KSCR"));
    EXPECT_EQ(avi.width, 160u);
    EXPECT_EQ(avi.height, 120u);
    EXPECT_EQ(static_cast<size_t>(completed->frames), NonEmptyChunks(video));
    EXPECT_EQ(static_cast<uint32_t>(completed->frames + completed->droppedFrames), video.length);
    const double fileMs = video.length * 1000.0 * video.scale / video.rate;
    EXPECT_NEAR(completed->durationMs, fileMs, 2.0);
    EXPECT_GT(completed->durationMs, 2000);
    EXPECT_EQ(completed->frameRate, MulDiv(1000000, completed->frames, completed->durationMs));
    EXPECT_EQ(Model().GetCaptureState(), CKeldraSourceModel::Stopped);

    // The file decodes, frame for frame, to the animation running forward on the screen.
    std::vector<TestSample> pictures;
    ASSERT_HRESULT_SUCCEEDED(DecodeKscrStream(avi, pictures));
    EXPECT_EQ(pictures.size(), static_cast<size_t>(completed->frames));
    std::vector<int> steps;
    for (int step : PictureSteps(pictures, 160, 120))
    {
        if (step >= 0)
        {
            steps.push_back(step);
        }
    }
    ASSERT_GE(steps.size(), pictures.size() * 9 / 10) << "frames without the animation";
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    EXPECT_GE(steps.back() - steps.front(), 15);
}

namespace {

// The decoded steps of the animation in a finished recording, -1 for a frame without it.
std::vector<int> RecordedSteps(const std::wstring& path, size_t& chunks)
{
    ParsedAvi avi;
    std::vector<TestSample> pictures;
    if (!ParseAviFile(path, avi) || avi.streams.empty() || FAILED(DecodeKscrStream(avi, pictures)))
    {
        return std::vector<int>();
    }
    chunks = NonEmptyChunks(avi.streams[0]);
    return PictureSteps(pictures, static_cast<long>(avi.width), static_cast<long>(avi.height));
}

} // namespace

namespace {

// The frame-taking modes, each without and with sound. The sound is taken continuously whatever
// the video does, and it reaches the null sink's monitor up to two seconds late: a case with
// sound records for at least three seconds of the screen's animation.
class ModelModeRecordingTest : public ModelRecordingTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        ModelRecordingTest::SetUp();
        if (GetParam() && !UseSound())
        {
            GTEST_SKIP() << "no sound capture device in this session";
        }
    }
    // The animation step the screen shows now.
    int ShownStep() const { return AnimationWindow::StepShownBy(animation.Window()); }
    // With sound, the file holds sound too; without, video alone.
    void ExpectSoundAsAsked(const std::wstring& path)
    {
        ParsedAvi avi;
        ASSERT_TRUE(ParseAviFile(path, avi));
        EXPECT_TRUE(avi.faults.empty()) << avi.faults.front();
        ASSERT_EQ(avi.streams.size(), GetParam() ? 2u : 1u);
        if (GetParam())
        {
            EXPECT_GT(NonEmptyChunks(avi.streams[1]), 0u) << "no sound was written";
        }
    }
};

} // namespace

TEST_P(ModelModeRecordingTest, TimeDelayTakesOneFramePerDelay)
{
    Model().GetStreamModel()->SetCaptureMode(KeldraTimeDelayMode);
    Model().GetStreamModel()->SetFrameDelay(0.5);
    TempPath file(L"delay.avi");
    CString path(Narrow(file.Path()).c_str());
    Start(path);
    // Five frames span two seconds; seven span the three a case with sound needs.
    const long frames = GetParam() ? 7 : 5;
    ASSERT_TRUE(WaitUntil([&] { return CapturedFrames(Control()) >= frames; }, kCaptureWaitMs, true));
    StopAndWait();
    const Broadcast* completed = recorder.Last(CaptureCompletedMessageId);
    EXPECT_EQ(completed->droppedFrames, 0);
    size_t chunks = 0;
    const std::vector<int> steps = RecordedSteps(file.Path(), chunks);
    EXPECT_EQ(chunks, static_cast<size_t>(completed->frames));
    ASSERT_GE(steps.size(), static_cast<size_t>(frames));
    // Half a second between frames is five steps of the animation.
    for (size_t i = 1; i < steps.size(); ++i)
    {
        ASSERT_GE(steps[i - 1], 0);
        EXPECT_GE(steps[i] - steps[i - 1], 4) << "frame " << i;
        EXPECT_LE(steps[i] - steps[i - 1], 7) << "frame " << i;
    }
    ExpectSoundAsAsked(file.Path());
}

TEST_P(ModelModeRecordingTest, ManualTakesTheFirstFrameAtTheStartAndOnePerRequest)
{
    Model().GetStreamModel()->SetCaptureMode(KeldraManualMode);
    TempPath file(L"manual.avi");
    CString path(Narrow(file.Path()).c_str());
    Start(path);
    ASSERT_TRUE(WaitUntil([&] { return CapturedFrames(Control()) == 1; }, kCaptureWaitMs, true));
    // The step on screen when each frame was asked for.
    std::vector<int> asked(1, -1);
    for (long frame = 2; frame <= 6; ++frame)
    {
        if (GetParam())
        {
            // Six steps of the animation (0.6 s) between requests: five requests span three seconds.
            const int before = ShownStep();
            ASSERT_TRUE(WaitUntil([&] { return (ShownStep() - before + 256) % 256 >= 6; }, kCaptureWaitMs, true));
        }
        asked.push_back(ShownStep());
        Model().CaptureNextFrame();
        ASSERT_TRUE(WaitUntil([&] { return CapturedFrames(Control()) == frame; }, kCaptureWaitMs, true)) << frame;
    }
    StopAndWait();
    EXPECT_EQ(recorder.Last(CaptureCompletedMessageId)->frames, 6);
    size_t chunks = 0;
    const std::vector<int> steps = RecordedSteps(file.Path(), chunks);
    EXPECT_EQ(chunks, 6u);
    if (GetParam())
    {
        // Each frame was taken at its request, not before: it shows the step the screen showed when
        // it was asked for, or a later one. (The gap between two frames is no measure: the count of
        // captured frames may move on before the picture is taken, so a frame can be taken a step
        // after the test read the screen for the next wait.)
        ASSERT_EQ(steps.size(), 6u);
        for (size_t i = 1; i < steps.size(); ++i)
        {
            const int after = (steps[i] - asked[i] + 256) % 256;
            EXPECT_LT(after, 128) << "frame " << i << " shows step " << steps[i] << ", asked for at step " << asked[i];
        }
    }
    ExpectSoundAsAsked(file.Path());
    // Outside a capture no frame is taken, and the state is still told.
    recorder.Clear();
    Model().CaptureNextFrame();
    EXPECT_EQ(recorder.Count(CaptureStateChangedMessageId), 1u);
    EXPECT_EQ(CapturedFrames(Control()), 6);
}

INSTANTIATE_TEST_SUITE_P(WithoutAndWithSound, ModelModeRecordingTest, ::testing::Values(false, true));

// The preview runs through the recording and comes back after it; the file is as without it.
TEST_F(ModelRecordingTest, WithThePreviewOnTheFileIsCompleteAndThePreviewComesBack)
{
    PreviewHost host;
    ASSERT_NE(host.Window(), static_cast<HWND>(NULL));
    RefPtr<CKeldraSourcePreviewModel> preview = Model().GetPreviewModel();
    preview->StartPreview();
    ASSERT_TRUE(preview->IsPreviewOn());
    EXPECT_EQ(Model().GetCaptureState(), CKeldraSourceModel::Previewing);
    ASSERT_TRUE(host.ShowsTheAnimationMoving()) << "the preview shows nothing";

    TempPath file(L"previewed.avi");
    CString path(Narrow(file.Path()).c_str());
    Start(path);
    EXPECT_EQ(Model().GetCaptureState(), CKeldraSourceModel::Capturing);
    EXPECT_TRUE(preview->IsPreviewRunning());
    RecordFor(2.0);
    StopAndWait();

    const Broadcast* completed = recorder.Last(CaptureCompletedMessageId);
    ASSERT_NE(completed, nullptr);
    EXPECT_EQ(recorder.Count(CaptureErrorMessageId), 0u);
    size_t chunks = 0;
    const std::vector<int> steps = RecordedSteps(file.Path(), chunks);
    EXPECT_EQ(chunks, static_cast<size_t>(completed->frames));
    ASSERT_EQ(steps.size(), static_cast<size_t>(completed->frames));
    EXPECT_GE(std::count_if(steps.begin(), steps.end(), [](int step) { return step >= 0; }),
              static_cast<std::ptrdiff_t>(steps.size() * 9 / 10))
        << "frames without the animation";

    // After the stop the preview is restarted and live again.
    EXPECT_TRUE(preview->IsPreviewOn());
    EXPECT_EQ(Model().GetCaptureState(), CKeldraSourceModel::Previewing);
    EXPECT_TRUE(host.ShowsTheAnimationMoving()) << "the preview did not come back after the recording";
    preview->StopPreview();
    EXPECT_FALSE(preview->IsPreviewOn());
}

TEST_F(ModelRecordingTest, AFullDiskIsReportedAndTheFileKeepsItsFramesAndTheNextRecordingWorks)
{
    const std::wstring folder = SmallDiskFolder();
    if (folder.empty())
    {
        GTEST_SKIP() << "KOVA_SMALL_DISK is not set: the test session could not mount a small file system";
    }
    const std::wstring target = folder + L"\\full.avi";
    {
        // Sixty of the animation's coded frames outgrow the few kilobytes left; the writer holds
        // them until the stop writes them out (or report the full disk at once, should they
        // flush earlier). A loaded machine captures fewer frames in a given time, so the case
        // waits for the frames, not for the time.
        DiskFiller filler(folder, 8 * 1024);
        CString path(Narrow(target).c_str());
        Start(path);
        EXPECT_EQ(Model().GetCaptureState(), CKeldraSourceModel::Capturing);
        RecordFor(3.0);
        ASSERT_TRUE(
            WaitUntil([&] { return CapturedFrames(Control()) >= 60 || recorder.Count(CaptureErrorMessageId) > 0; },
                      kCaptureWaitMs, true))
            << "too few frames to fill the disk";
        Model().StopCapture();
        ASSERT_TRUE(recorder.WaitFor(CaptureErrorMessageId, kCaptureWaitMs)) << "the full disk is not reported";
        EXPECT_EQ(recorder.Last(CaptureErrorMessageId)->error, HRESULT_FROM_WIN32(ERROR_DISK_FULL));
        EXPECT_EQ(recorder.Count(CaptureCompletedMessageId), 0u);
        EXPECT_EQ(Model().GetCaptureState(), CKeldraSourceModel::Stopped);

        // The file stays, with every frame written before the disk filled up decoding to the
        // animation running forward.
        size_t chunks = 0;
        const std::vector<int> steps = RecordedSteps(target, chunks);
        ASSERT_GT(chunks, 0u) << "no frame kept";
        ASSERT_EQ(steps.size(), chunks);
        std::vector<int> shown;
        std::copy_if(steps.begin(), steps.end(), std::back_inserter(shown), [](int step) { return step >= 0; });
        EXPECT_GE(shown.size(), steps.size() * 9 / 10) << "frames without the animation";
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
        EXPECT_TRUE(DeleteFileW(target.c_str()));
    }

    TempPath file(L"after_full_disk.avi");
    CString path(Narrow(file.Path()).c_str());
    Start(path);
    RecordFor(1.0);
    StopAndWait();
    const Broadcast* completed = recorder.Last(CaptureCompletedMessageId);
    ASSERT_NE(completed, nullptr);
    EXPECT_EQ(completed->succeeded, 1);
    size_t chunks = 0;
    RecordedSteps(file.Path(), chunks);
    EXPECT_EQ(chunks, static_cast<size_t>(completed->frames));
    EXPECT_GT(chunks, 0u);
}

TEST_F(ModelRecordingTest, PauseAndResumeLeaveNoGapAndAStopWhilePausedCompletes)
{
    TempPath file(L"paused.avi");
    CString path(Narrow(file.Path()).c_str());
    Start(path);
    RecordFor(0.9);
    Model().PauseCapture();
    EXPECT_EQ(Model().GetCaptureState(), CKeldraSourceModel::Paused);
    // A pause of a second and a half: fifteen steps of the animation go by unrecorded.
    PumpMessagesFor(1500);
    const double beforeResume = RecordedTime(Control());
    Model().ResumeCapture();
    EXPECT_EQ(Model().GetCaptureState(), CKeldraSourceModel::Capturing);
    RecordFor(beforeResume + 0.9);
    Model().PauseCapture();
    StopAndWait();
    const Broadcast* completed = recorder.Last(CaptureCompletedMessageId);
    EXPECT_LT(completed->durationMs, 2900);
    EXPECT_GT(completed->durationMs, 1200);
    size_t chunks = 0;
    const std::vector<int> steps = RecordedSteps(file.Path(), chunks);
    ASSERT_FALSE(steps.empty());
    int jump = 0;
    for (size_t i = 1; i < steps.size(); ++i)
    {
        if (steps[i] >= 0 && steps[i - 1] >= 0)
        {
            jump = std::max(jump, steps[i] - steps[i - 1]);
        }
    }
    EXPECT_GE(jump, 10) << "the pause is not in the pictures";
}

TEST_F(ModelRecordingTest, WithSoundTheFileHoldsBothStreams)
{
    // The sound server's monitor is the session's capture device; without one there is no case.
    if (!UseSound())
    {
        GTEST_SKIP() << "no sound capture device in this session";
    }
    EXPECT_EQ(Model().GetStreamModel()->GetStartMode(KeldraTimeDelayMode), 8);
    EXPECT_EQ(Model().GetStreamModel()->GetStartMode(KeldraManualMode), 7);
    TempPath file(L"sound.avi");
    CString path(Narrow(file.Path()).c_str());
    Start(path);
    // The sound starts up to two seconds late on the null sink: three seconds give it at least one.
    RecordFor(3.0);
    StopAndWait();
    ParsedAvi avi;
    ASSERT_TRUE(ParseAviFile(file.Path(), avi));
    EXPECT_TRUE(avi.faults.empty()) << avi.faults.front();
    ASSERT_EQ(avi.streams.size(), 2u);
    EXPECT_EQ(avi.streams[0].handler, Fourcc("KSCR"));
    EXPECT_EQ(static_cast<size_t>(recorder.Last(CaptureCompletedMessageId)->frames), NonEmptyChunks(avi.streams[0]));
    EXPECT_GT(NonEmptyChunks(avi.streams[1]), 0u) << "no sound was written";
    Model().SetAudioDevice("");
}

namespace {

// A recording of one window, which the filter tracks and reports on.
class WindowTrackingTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        RegisterModules();
        model.reset(new SourceModelHolder(services, kWindowRect));
        recording = Observe(*model->Get(), &recorder);
        CKeldraSourceModel& source = *model->Get();
        RefPtr<CKeldraSourceScreenCaptureModel> screen = source.GetScreenCaptureModel();
        screen->SetEnableRegion(FALSE);
        screen->SetOnSourceClose(CLOSE_STOP_CAPTURING);
        screen->SetOnSourceMinimize(MINIMIZE_STOP_CAPTURING);
        source.GetStreamModel()->SetRoundVideoSize(FALSE);
        RefPtr<ITorvex> torvex = source.GetTorvex();
        ASSERT_HRESULT_SUCCEEDED(torvex->put_CaptureSource(CAPTURE_SELECTEDWINDOW));
        ASSERT_HRESULT_SUCCEEDED(torvex->put_SourceWindowHandle(HandleToLong(window.Window())));
    }
    void TearDown() override
    {
        recording.End();
        model.reset();
    }

    static constexpr RECT kWindowRect = {60, 60, 180, 148};
    ComApartment com{COINIT_APARTMENTTHREADED};
    AnimationWindow window{kWindowRect.left, kWindowRect.top, kWindowRect.right - kWindowRect.left,
                           kWindowRect.bottom - kWindowRect.top};
    TestServices services;
    std::unique_ptr<SourceModelHolder> model;
    BroadcastRecorder recorder;
    Registration recording;
};

} // namespace

// Closing (or minimising) the captured window stops the recording by itself, through the
// delayed action on the user-interface thread, and the file is completed.
TEST_P(WindowTrackingTest, LosingTheCapturedWindowStopsTheRecording)
{
    const bool close = GetParam();
    CKeldraSourceModel& source = *model->Get();
    TempPath file(close ? L"closed.avi" : L"minimised.avi");
    CString path(Narrow(file.Path()).c_str());
    ScriptedOverwrite overwrite(IKeldraOverwriteOptionsCoordinator::Overwrite);
    ScriptedInterleave interleave(IKeldraInterleaveOptionsCoordinator::Start);
    ScriptedRound round(IKeldraRoundSourceBoundsOptionsCoordinator::Decline);
    source.GetStreamModel()->StartCapture(overwrite, interleave, round, NULL, path);
    ASSERT_EQ(source.GetCaptureState(), CKeldraSourceModel::Capturing);
    ASSERT_TRUE(WaitUntil([&] { return CapturedFrames(source.GetCaptureControl().Get()) > 2; }, kCaptureWaitMs, true))
        << "the window is not being recorded";
    if (close)
    {
        ShowWindow(window.Window(), SW_HIDE);
        DestroyWindow(window.Window());
    }
    else
    {
        ShowWindow(window.Window(), SW_MINIMIZE);
    }
    ASSERT_TRUE(recorder.WaitFor(CaptureCompletedMessageId, kCaptureWaitMs)) << "the recording went on";
    EXPECT_EQ(recorder.Count(CaptureErrorMessageId), 0u);
    EXPECT_EQ(source.GetCaptureState(), CKeldraSourceModel::Stopped);
    ParsedAvi avi;
    ASSERT_TRUE(ParseAviFile(file.Path(), avi));
    EXPECT_TRUE(avi.faults.empty()) << avi.faults.front();
    EXPECT_EQ(static_cast<size_t>(recorder.Last(CaptureCompletedMessageId)->frames), NonEmptyChunks(avi.streams[0]));
}

INSTANTIATE_TEST_SUITE_P(CloseAndMinimise, WindowTrackingTest, ::testing::Values(true, false));
