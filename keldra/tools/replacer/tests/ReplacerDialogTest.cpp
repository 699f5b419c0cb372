// The audio replacer dialog on the toolkit's real objects: a recording of the session's screen
// opened through File > Open, a narration of a tone played into the null sink recorded over it,
// merged by Stop, saved over the recording, and the temporary files gone after Exit; Stop during
// plain playback merges nothing. Each dialog is driven from the driver's thread through posted
// commands, as the menu would send them.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "CMMAudioReplacerDlg.h"
#include "ComApartment.h"
#include "DialogDriver.h"
#include "KeldraReplacerResources.h"
#include "NarrationClips.h"
#include "ReplacerDriving.h"
#include "PlayerPanes.h"
#include "TempPath.h"
#include "WaitUntil.h"

namespace {

const double kToneHz = 440.0;
// The narration runs until the recorded-time pane passes this many seconds.
const double kNarrationSeconds = 1.5;
const DWORD kWaitMs = kReplacerWaitMs;
const uint32_t kVids = 0x73646976;
const uint32_t kAuds = 0x73647561;

std::string Narrow(const std::wstring& text)
{
    char buffer[MAX_PATH] = "";
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, buffer, sizeof(buffer), nullptr, nullptr);
    return buffer;
}

// The replacer's own box (caption "Replace Audio" alone) answered with the button.
bool AnswerBox(HWND replacer, int button)
{
    HWND box = WaitForReplacerDialog(replacer, "Replace Audio");
    if (!box)
        return false;
    DriverWindow(box).PostClick(button);
    return WaitUntil([&] { return !IsWindow(box); }, kWaitMs);
}

bool FileExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

class ReplacerDialogTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ComApartment com{COINIT_APARTMENTTHREADED};
        s_clip = new TempPath(L"replacer-dialog-clip.avi");
        ASSERT_TRUE(RecordVideoClip(s_clip->Path(), 2.0));
    }
    static void TearDownTestSuite()
    {
        delete s_clip;
        s_clip = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_clip->Exists()) << "the recording was not made";
        ASSERT_TRUE(CopyFileW(s_clip->Path().c_str(), m_video.Path().c_str(), FALSE));
        CreateDirectoryW(m_folder.Path().c_str(), nullptr);
        m_audioTemp = Narrow(m_folder.Path()) + "\\KMMAudioTmp.wav";
        m_mergeTemp = Narrow(m_folder.Path()) + "\\KMMMergeTmp.avi";
    }
    void TearDown() override
    {
        DeleteFileA(m_audioTemp.c_str());
        DeleteFileA(m_mergeTemp.c_str());
        RemoveDirectoryW(m_folder.Path().c_str());
    }

    static TempPath* s_clip;
    ComApartment m_com{COINIT_APARTMENTTHREADED};
    TempPath m_video{L"replacer-dialog-video.avi"};
    TempPath m_folder{L"replacer-dialog-temp"};
    std::string m_audioTemp;
    std::string m_mergeTemp;
};

TempPath* ReplacerDialogTest::s_clip = nullptr;

TEST_F(ReplacerDialogTest, ANarrationReplacesTheRecordingsSoundAndExitDeletesTheTemporaries)
{
    const std::string video = Narrow(m_video.Path());
    std::string recordingState, pausedState, afterMerge, mergedCaption, savedCaption;
    double recorded = -1.0;
    bool opened = false, merged = false, tempsDuringRun = false;
    {
        const PlayingTone tone(kToneHz);
        ASSERT_TRUE(tone.Playing());
        CMMAudioReplacerDlg replacer(nullptr, nullptr);
        replacer.SetTempFolder(Narrow(m_folder.Path()).c_str());
        ASSERT_TRUE(SelectNarrationDevice(replacer.GetCaptureControl()));
        DialogDriver driver;
        driver.Expect([&](DriverWindow& w) {
            const HWND h = w.Handle();
            opened = OpenThroughDialog(h, video);
            if (!opened)
                return w.Close();
            PostReplacerCommand(h, ID_MMAUDIOREPLACER_RECORD);
            WaitUntil([&] { return PaneText(h, 0) == "Recording"; }, kWaitMs);
            recordingState = PaneText(h, 0);
            // The sink's monitor starts late: the narration runs until its recorded time passes
            // the bound.
            WaitUntil([&] { return LastSeconds(PaneText(h, 1)) >= kNarrationSeconds; }, kWaitMs);
            recorded = LastSeconds(PaneText(h, 1));
            PostReplacerCommand(h, ID_MMAUDIOREPLACER_PAUSE);
            WaitUntil([&] { return PaneText(h, 0) == "Paused"; }, kWaitMs);
            pausedState = PaneText(h, 0);
            // Stop while paused still merges; the merged file then plays.
            PostReplacerCommand(h, ID_MMAUDIOREPLACER_STOP);
            merged = WaitUntil([&] { return PaneText(h, 0) == "Playing"; }, kReplacerMergeWaitMs);
            afterMerge = PaneText(h, 0);
            mergedCaption = w.Caption();
            tempsDuringRun = FileExists(m_audioTemp) && FileExists(m_mergeTemp);
            if (!merged)
                return w.Close();
            PostReplacerCommand(h, ID_MMAUDIOREPLACER_SAVE);
            WaitUntil([&] { return PaneText(h, 0) == "Stopped"; }, kWaitMs);
            savedCaption = w.Caption();
            PostReplacerCommand(h, ID_MMAUDIOREPLACER_EXIT);
        });
        driver.Start();
        EXPECT_EQ(IDCANCEL, replacer.DoModal());
        EXPECT_EQ("", driver.Finish());
    }
    ASSERT_TRUE(opened);
    EXPECT_EQ("Recording", recordingState);
    EXPECT_GE(recorded, kNarrationSeconds);
    EXPECT_EQ("Paused", pausedState);
    EXPECT_TRUE(merged) << "the merged file did not play: " << afterMerge;
    EXPECT_EQ("Replace Audio - " + video.substr(video.rfind('\\') + 1), mergedCaption);
    EXPECT_TRUE(tempsDuringRun);
    EXPECT_EQ(mergedCaption, savedCaption);
    // Exit deleted both temporary files.
    EXPECT_FALSE(FileExists(m_audioTemp));
    EXPECT_FALSE(FileExists(m_mergeTemp));

    // The saved video: the recording's picture and the narration's tone in place of its sound.
    const std::vector<ClipStream> source = ReadClipStreams(s_clip->Path());
    const std::vector<ClipStream> result = ReadClipStreams(m_video.Path());
    ASSERT_EQ(2u, source.size());
    ASSERT_EQ(2u, result.size());
    EXPECT_EQ(kVids, result[0].type);
    EXPECT_TRUE(result[0].chunks == source[0].chunks) << "the picture frames differ from the recording's";
    EXPECT_EQ(kAuds, result[1].type);
    EXPECT_NE(source[1].format, result[1].format) << "the recording's own sound was kept";
    std::vector<uint8_t> sound;
    for (const std::vector<uint8_t>& chunk : result[1].chunks)
        sound.insert(sound.end(), chunk.begin(), chunk.end());
    ASSERT_GE(result[1].format.size(), 16u);
    const uint32_t bytesPerSecond = result[1].format[8] | (result[1].format[9] << 8) | (result[1].format[10] << 16) |
                                    (static_cast<uint32_t>(result[1].format[11]) << 24);
    ASSERT_GT(bytesPerSecond, 0u);
    EXPECT_GE(static_cast<double>(sound.size()) / bytesPerSecond, kNarrationSeconds - 0.1);
    EXPECT_NEAR(kToneHz, ToneFrequency(result[1].format, sound), kToneHz * 0.05);
}

TEST_F(ReplacerDialogTest, StopDuringPlainPlaybackMergesNothing)
{
    const std::string video = Narrow(m_video.Path());
    const std::vector<uint8_t> before = FileBytes(m_video.Path());
    bool opened = false;
    std::string stopped;
    {
        CMMAudioReplacerDlg replacer(nullptr, nullptr);
        replacer.SetTempFolder(Narrow(m_folder.Path()).c_str());
        DialogDriver driver;
        driver.Expect([&](DriverWindow& w) {
            const HWND h = w.Handle();
            opened = OpenThroughDialog(h, video);
            PostReplacerCommand(h, ID_MMAUDIOREPLACER_STOP);
            WaitUntil([&] { return PaneText(h, 0) == "Stopped"; }, kWaitMs);
            stopped = PaneText(h, 0);
            // Nothing unsaved: Exit asks nothing.
            PostReplacerCommand(h, ID_MMAUDIOREPLACER_EXIT);
        });
        driver.Start();
        EXPECT_EQ(IDCANCEL, replacer.DoModal());
        EXPECT_EQ("", driver.Finish());
        EXPECT_TRUE(replacer.IsSaved());
    }
    ASSERT_TRUE(opened);
    EXPECT_EQ("Stopped", stopped);
    EXPECT_FALSE(FileExists(m_mergeTemp));
    EXPECT_TRUE(before == FileBytes(m_video.Path()));
}

TEST_F(ReplacerDialogTest, TheSaveQuestionKeepsTheMergeOnCancelDiscardsItOnNoAndSavesItOnYes)
{
    const std::string video = Narrow(m_video.Path());
    const std::vector<uint8_t> recording = FileBytes(m_video.Path());
    const PlayingTone tone(kToneHz);
    ASSERT_TRUE(tone.Playing());
    const struct
    {
        const char* name;
        bool saves;
    } cases[] = {{"Cancel, then No", false}, {"Yes", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        bool merged = false, keptOnCancel = false, answered = false;
        {
            CMMAudioReplacerDlg replacer(nullptr, nullptr);
            replacer.SetTempFolder(Narrow(m_folder.Path()).c_str());
            ASSERT_TRUE(SelectNarrationDevice(replacer.GetCaptureControl()));
            DialogDriver driver;
            driver.Expect([&](DriverWindow& w) {
                const HWND h = w.Handle();
                merged = OpenThroughDialog(h, video) && NarrateAndMerge(h, kNarrationSeconds);
                if (!merged)
                    return w.Close();
                if (!c.saves)
                {
                    // Cancel keeps the dialog and its merge.
                    PostReplacerCommand(h, ID_MMAUDIOREPLACER_EXIT);
                    keptOnCancel = AnswerBox(h, IDCANCEL) && IsWindowVisible(h) && FileExists(m_mergeTemp);
                }
                PostReplacerCommand(h, ID_MMAUDIOREPLACER_EXIT);
                answered = AnswerBox(h, c.saves ? IDYES : IDNO);
            });
            driver.Start();
            EXPECT_EQ(IDCANCEL, replacer.DoModal());
            EXPECT_EQ("", driver.Finish());
        }
        ASSERT_TRUE(merged);
        EXPECT_TRUE(answered);
        EXPECT_EQ(!c.saves, keptOnCancel);
        EXPECT_EQ(c.saves, recording != FileBytes(m_video.Path()));
        EXPECT_FALSE(FileExists(m_audioTemp));
        EXPECT_FALSE(FileExists(m_mergeTemp));
    }
}

} // namespace
