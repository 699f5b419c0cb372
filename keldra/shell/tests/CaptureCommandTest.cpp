// The start command of the command state on the real capture control and screen capture filter:
// the count-down before it, and the recording into the selected item's file.
#include <string>

#include "DialogDriver.h"
#include "KeldraMessageIds.h"
#include "ModelTestSupport.h"
#include "Registration.h"
#include "ShellAppFixture.h"

namespace {

// Checks when a start command leads to a recording and which file it writes. The fixture limits
// the source to a small screen region and records the source model's broadcasts, and each case
// fills the worklist, sets the delay and calls Start. The outcome is then judged from those
// broadcasts, the model's capture state and the files on disk.
const DWORD kCaptureWaitMs = 20000;
const RECT kRegion = {0, 0, 64, 48};

class CaptureCommandTest : public ShellAppFixture
{
protected:
    void SetUp() override
    {
        ShellAppFixture::SetUp();
        m_app.GetSourceModel(m_source);
        m_app.GetSettingsModel(m_settings);
        RecordScreenRegion(*m_source.Get(), kRegion);
        m_recording = Observe(*m_source, &m_recorder);
    }
    void TearDown() override
    {
        // The registration ends while the source model it was made on is still held; both models
        // are released before the base fixture tears down.
        m_recording.End();
        m_source.Reset();
        m_settings.Reset();
        ShellAppFixture::TearDown();
    }

    // Starts through the state with coordinators that let the start go on.
    void Start()
    {
        ScriptedOverwrite overwrite(IKeldraOverwriteOptionsCoordinator::Overwrite);
        ScriptedInterleave interleave(IKeldraInterleaveOptionsCoordinator::Start);
        ScriptedRound round(IKeldraRoundSourceBoundsOptionsCoordinator::Round);
        State().StartCapture(overwrite, interleave, round);
    }

    RefPtr<CKeldraSourceModel> m_source;
    RefPtr<CKeldraAppSettingsModel> m_settings;
    BroadcastRecorder m_recorder;
    Registration m_recording;
};

TEST_F(CaptureCommandTest, NothingStartsWithoutASelectedItemOrWhenTheCountDownIsAborted)
{
    Worklist().AddFile(m_folder.Path().c_str(), "aborted.avi");
    Start();
    EXPECT_EQ(0u, m_recorder.Count(CaptureStartedMessageId));

    // With an item selected, only the aborted count-down is left to prevent the start.
    Worklist().SelectOnly(0);
    m_settings->SetWaitBeforeCapture(TRUE);
    m_settings->SetStartDelay(30);
    std::string remaining;
    DialogDriver driver;
    driver.Expect([&](DriverWindow& w) {
        // The text is read before Escape, which ends the count-down.
        remaining = w.Text(9601);
        w.Key(VK_ESCAPE);
    });
    driver.Start();
    Start();
    EXPECT_EQ("", driver.Finish());
    EXPECT_FALSE(remaining.empty());
    EXPECT_EQ(0u, m_recorder.Count(CaptureStartedMessageId));
    EXPECT_NE(CKeldraSourceModel::Capturing, m_source->GetCaptureState());
    EXPECT_FALSE(::GetFileAttributesA(PathOf("aborted.avi")) != INVALID_FILE_ATTRIBUTES);
}

TEST_F(CaptureCommandTest, ACountDownWithoutDelayStartsAtOnceAndRecordsTheSelectedFile)
{
    Worklist().AddFile(m_folder.Path().c_str(), "first.avi");
    Worklist().AddFile(m_folder.Path().c_str(), "second.avi");
    m_settings->SetWaitBeforeCapture(TRUE);
    // Zero and a negative delay must both skip the count-down although waiting is switched on; no
    // driver is there to answer a dialog.
    const int delays[] = {0, -3};
    for (int delay : delays)
    {
        SCOPED_TRACE(delay);
        // Otherwise the completion from delay 0 would satisfy the wait in the pass for -3.
        m_recorder.Clear();
        Worklist().SelectOnly(1);
        m_settings->SetStartDelay(delay);
        Start();
        // Checked without waiting: capture must already be running when Start returns.
        ASSERT_EQ(CKeldraSourceModel::Capturing, m_source->GetCaptureState());
        m_source->StopCapture();
        ASSERT_TRUE(m_recorder.WaitFor(CaptureCompletedMessageId, kCaptureWaitMs));
        const Broadcast* completed = m_recorder.Last(CaptureCompletedMessageId);
        ASSERT_NE(nullptr, completed);
        EXPECT_EQ(std::string(PathOf("second.avi").GetString()), completed->file);
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(PathOf("second.avi")));
        // The unselected item must leave no file.
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(PathOf("first.avi")));
        ::DeleteFileA(PathOf("second.avi"));
    }
}

} // namespace
