// ASF through the whole program: two recordings started from the main frame into ".asf" targets
// on the real models, toolkit and filters; the first gets its worklist thumbnail, reports the
// ASF format value in its media information and plays from the worklist; both join through the
// frame's Join Files into one ASF file; one takes a narration of a tone through the frame's
// Replace Audio and is saved back as ASF with the tone as its sound. The first also shows its
// figures in File Information, joins with an AVI recording into one AVI file, and as an existing
// target brings the overwrite prompt without Reuse. An ASF recording of known streams plays on
// from the middle of the seek slider after a seek. A recording with the session's sound through
// the speech encoder lists with its picture and plays both its streams, in a session where the
// modules were registered by regsvr32 as the run command registers them (the screen codec's VfW
// driver among them).
#include <windows.h>

#include <commctrl.h>
#include <vfw.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The frame first: the capture support brings the DirectShow headers, whose macros would rewrite
// the framework's window class.
#include "FrameFixture.h"

#include "CKeldraMediaInfo.h"
#include "CVxBstr.h"
#include "CVxEnumeration.h"
#include "CMMPlayerDlg.h"
#include "CKeldraProjectThumbnailView.h"
#include "CKeldraSourceScreenCaptureModel.h"
#include "CKeldraSourceStreamModel.h"
#include "CaptureTestSupport.h"
#include "DialogDriver.h"
#include "FileDialogAnswer.h"
#include "FileInfoResources.h"
#include "KeldraCaptureHelpers.h"
#include "KeldraJoinResources.h"
#include "KeldraMessageIds.h"
#include "KeldraReplacerResources.h"
#include "KeldraShellResources.h"
#include "KnownRecording.h"
#include "ModelTestSupport.h"
#include "NarrowText.h"
#include "NarrationClips.h"
#include "PlayerPanes.h"
#include "PlayerResources.h"
#include "Registration.h"
#include "ReplacerDriving.h"
#include "TestAsfParser.h"
#include "TestAviParser.h"
#include "TempPath.h"
#include "VxUiResources.h"
#include "WaitUntil.h"

namespace {

const DWORD kWaitMs = 30000;
const DWORD kJoinWaitMs = 120000;
// A moving picture beside the 800-pixel frame is what the recordings show; both sides are
// multiples of 4, so no round question comes.
const RECT kArea = {840, 40, 904, 104};
const double kRecordSeconds = 2.0;
const double kToneHz = 440.0;
const long kAsfFormatValue = 2;
const char kSpeechEncoder[] = "Kova Speech Encoder";
// The speech codec's format tag, "KQ" in the file.
const uint16_t kSpeechFormatTag = 0x514B;

// The recordings every case works on, made from the frame by the first case that needs them and
// kept for the program's run.
struct FrameRecordings
{
    std::shared_ptr<TempFolder> folder;
    std::string first;
    std::string second;
    // An AVI recording, made only by the case that joins it with an ASF one.
    std::string avi;
};
FrameRecordings g_recordings;

ParsedAsf ParseAsf(const std::string& path)
{
    ParsedAsf asf;
    EXPECT_TRUE(ParseAsfFile(Widen(CString(path.c_str())), asf)) << path << " does not parse as ASF";
    for (const std::string& fault : asf.faults)
        ADD_FAILURE() << path << ": " << fault;
    return asf;
}

const ParsedAsfStream* StreamOf(const ParsedAsf& asf, bool video)
{
    for (const ParsedAsfStream& stream : asf.streams)
    {
        if (stream.video == video)
            return &stream;
    }
    return nullptr;
}

// Seconds from a player time "hh:mm:ss.mmm"; -1 when the text is not one.
double Seconds(const std::string& text)
{
    int hours = 0, minutes = 0, seconds = 0, milliseconds = 0;
    if (std::sscanf(text.c_str(), "%d:%d:%d.%d", &hours, &minutes, &seconds, &milliseconds) != 4)
        return -1.0;
    return hours * 3600.0 + minutes * 60.0 + seconds + milliseconds / 1000.0;
}

// The player's position pane, " position/duration ", as two times in seconds.
std::pair<double, double> PlayerTimes(HWND player)
{
    const std::string times = PaneText(player, 1);
    const size_t slash = times.find('/');
    if (times.size() < 2 || slash == std::string::npos)
        return {-1.0, -1.0};
    return {Seconds(times.substr(1, slash - 1)), Seconds(times.substr(slash + 1))};
}

// Exit from the replacer; a save question that comes (the case failed before its merge was
// saved) is answered No, so that the dialog ends.
void LeaveReplacer(HWND replacer)
{
    ::Command(replacer, ID_MMAUDIOREPLACER_EXIT);
    if (WaitUntil([&] { return !::IsWindow(replacer); }, kReplacerWaitMs))
        return;
    if (HWND question = WaitForDialog(replacer, "Replace Audio"))
        DriverWindow(question).PostClick(IDNO);
}

class AsfFromTheFrameTest : public FrameFixture
{
protected:
    static void TearDownTestSuite() { g_recordings = FrameRecordings(); }

    void SetUp() override
    {
        FrameFixture::SetUp();
        m_frame->RecalcLayout();
        RecordScreenRegion(*m_source.Get(), kArea);
        RecordUnattended();
        m_recording = Observe(*m_source, &m_recorder);
    }
    void TearDown() override
    {
        m_recording.End();
        FrameFixture::TearDown();
    }

    CKeldraProjectThumbnailView* List() const { return m_frame->GetWorklistPane().GetThumbnailView(); }
    void Command(UINT id) { m_frame->SendMessage(WM_COMMAND, id); }

    // The list's own timer makes the item's thumbnail, a picture in place of the placeholder;
    // `icon` is then where the list shows it.
    void ExpectThumbnail(int item, RECT& icon)
    {
        ::SendMessageA(List()->m_hWnd, LVM_ENSUREVISIBLE, static_cast<WPARAM>(item), FALSE);
        ASSERT_TRUE(WaitUntil([&] { return Worklist().GetItem(item)->IsThumbnailValid() != FALSE; }, kWaitMs, true))
            << "no thumbnail for the ASF recording";
        icon = RECT();
        icon.left = LVIR_ICON;
        ASSERT_TRUE(::SendMessageA(List()->m_hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(item),
                                   reinterpret_cast<LPARAM>(&icon)));
        EXPECT_GT(List()->PictureRect(item, CRect(icon)).Height(), CKeldraProjectThumbnailView::kPlaceholderSize)
            << "the placeholder is still shown";
    }

    // File > New Video Recording with the name typed into the file dialog, then the frame's Start
    // until the recorded time passes the bound, then its Stop.
    void RecordFromTheFrame(const std::string& path)
    {
        DialogDriver driver;
        driver.Expect(TypeFileName(path.c_str()));
        driver.Start();
        State().NewVideoRecording();
        ASSERT_EQ("", driver.Finish());
        m_recorder.Clear();
        Command(ID_KELDRA_CAPTURE_START);
        ASSERT_TRUE(WaitUntil([&] { return RecordedTime(m_source->GetCaptureControl().Get()) > kRecordSeconds; },
                              kWaitMs, true))
            << "the frame's Start did not record into " << path;
        Command(ID_KELDRA_CAPTURE_STOP);
        ASSERT_TRUE(m_recorder.WaitFor(CaptureCompletedMessageId, kWaitMs)) << "no completion for " << path;
        EXPECT_EQ(0u, m_recorder.Count(CaptureErrorMessageId));
        EXPECT_EQ(path, m_recorder.Last(CaptureCompletedMessageId)->file);
    }

    // The two recordings, made from this case's frame when no case made them yet.
    void MakeRecordings()
    {
        if (g_recordings.folder)
            return;
        const auto made = std::make_shared<TempFolder>("KeldraAsfRecordings");
        const std::string& folder = made->Path();
        const AnimationWindow animation(kArea.left, kArea.top, kArea.right - kArea.left, kArea.bottom - kArea.top);
        ASSERT_NO_FATAL_FAILURE(RecordFromTheFrame(folder + "\\first.asf"));
        ASSERT_NO_FATAL_FAILURE(RecordFromTheFrame(folder + "\\second.asf"));
        g_recordings = {made, folder + "\\first.asf", folder + "\\second.asf", std::string()};
    }

    // The AVI recording beside the two ASF ones, made when no case made it yet.
    void MakeAviRecording()
    {
        ASSERT_NO_FATAL_FAILURE(MakeRecordings());
        if (!g_recordings.avi.empty())
            return;
        const std::string path = g_recordings.folder->File("third.avi");
        const AnimationWindow animation(kArea.left, kArea.top, kArea.right - kArea.left, kArea.bottom - kArea.top);
        ASSERT_NO_FATAL_FAILURE(RecordFromTheFrame(path));
        g_recordings.avi = path;
    }

    // The session's first sound device recorded through the speech encoder.
    void RecordSoundThroughTheSpeechEncoder()
    {
        RefPtr<IVexoraCapture> control;
        ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraCapture, nullptr, CLSCTX_INPROC_SERVER,
                                                  IID_IVexoraCapture, reinterpret_cast<void**>(control.Receive())));
        ASSERT_TRUE(SelectFirstAudioCaptureDevice(control.Get())) << "the session offers no sound device";
        m_source->SetAudioDevice(GetCaptureAudioDeviceName(control.Get()));
        RefPtr<CVxEnumeration<CString>> choices(new CVxEnumeration<CString>());
        m_source->GetStreamModel()->FillAudioCompressorChoices(*choices);
        for (int i = 0; i < choices->GetCount(); ++i)
        {
            if (choices->GetText(i) == kSpeechEncoder)
                return m_source->GetStreamModel()->SetAudioCompressor(choices->GetValue(i));
        }
        FAIL() << "the speech encoder is not offered";
    }

    // The worklist's index of the file, added unless the worklist holds it already.
    int ItemOf(const std::string& path)
    {
        for (int i = 0; i < Worklist().GetCount(); ++i)
        {
            if (path == Worklist().GetItem(i)->GetFullPath().GetString())
                return i;
        }
        const size_t slash = path.rfind('\\');
        Worklist().AddFile(path.substr(0, slash).c_str(), path.substr(slash + 1).c_str());
        return Worklist().GetCount() - 1;
    }

    // The files selected alone in the worklist and joined through the frame's Join Files into the
    // destination; false when the run did not end with the destination written.
    bool JoinThroughTheFrame(const std::vector<std::string>& paths, const std::string& destination)
    {
        std::vector<int> items;
        for (const std::string& path : paths)
            items.push_back(ItemOf(path));
        CArray<int> selected;
        selected.SetSize(Worklist().GetCount());
        for (int i = 0; i < Worklist().GetCount(); ++i)
            selected[i] = 0;
        for (int item : items)
            selected[item] = 1;
        Worklist().SetSelection(selected);

        bool ran = false;
        DialogDriver driver;
        driver.Expect(
            [&](DriverWindow& w) {
                w.SetText(IDC_MM_JOIN_DESTINATION, destination);
                w.PostClick(IDC_MM_JOIN_JOIN);
                // The progress dialog disables this one while it writes; once the file is there
                // and this dialog is enabled again, the run is over and the destination closed.
                ran = WaitUntil(
                    [&] {
                        return ::GetFileAttributesA(destination.c_str()) != INVALID_FILE_ATTRIBUTES &&
                               ::IsWindowEnabled(w.Handle());
                    },
                    kJoinWaitMs);
                w.Click(IDOK);
            },
            "Join Files");
        driver.Start();
        Command(ID_KELDRA_TOOLS_JOIN_FILES);
        EXPECT_EQ("", driver.Finish());
        return ran;
    }

    BroadcastRecorder m_recorder;
    Registration m_recording;
};

TEST_F(AsfFromTheFrameTest, ARecordingIntoAnAsfTargetGetsItsThumbnailReportsTheAsfFormatAndPlays)
{
    ASSERT_NO_FATAL_FAILURE(MakeRecordings());
    const int item = ItemOf(g_recordings.first);
    const ParsedAsf asf = ParseAsf(g_recordings.first);
    const ParsedAsfStream* video = StreamOf(asf, true);
    ASSERT_NE(nullptr, video);
    EXPECT_EQ(static_cast<uint32_t>(kArea.right - kArea.left), video->width);
    EXPECT_EQ(static_cast<uint32_t>(kArea.bottom - kArea.top), video->height);
    ASSERT_FALSE(video->objects.empty());
    EXPECT_TRUE(video->objects.front().key) << "the recording does not start with a key frame";

    // The media information object reads it as ASF, with its frames.
    RefPtr<CKeldraMediaInfo> info(new CKeldraMediaInfo);
    info->SetSourceFile(g_recordings.first.c_str());
    EXPECT_EQ(static_cast<int>(video->objects.size()), info->GetVideoFrameCount());
    EXPECT_GT(info->GetVideoDurationMs(), 0);
    long format = 0;
    EXPECT_HRESULT_SUCCEEDED(info->GetMediaInfoObject()->get_FormatValue(&format));
    EXPECT_EQ(kAsfFormatValue, format);
    info.Reset();

    RECT icon = {};
    ASSERT_NO_FATAL_FAILURE(ExpectThumbnail(item, icon));

    // A double click on the item plays it in the player.
    bool playing = false;
    DialogDriver driver;
    driver.Expect([&](DriverWindow& w) {
        playing = WaitUntil([&] { return PlayerStateText(w.Handle()) == "Playing"; }, kWaitMs);
        w.Close();
    });
    driver.Start();
    ::SendMessageA(List()->m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON,
                   MAKELPARAM((icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2));
    EXPECT_EQ("", driver.Finish());
    EXPECT_TRUE(playing) << "the player did not play the ASF recording";
}

TEST_F(AsfFromTheFrameTest, TwoAsfRecordingsJoinThroughTheFrameIntoOneAsfFile)
{
    ASSERT_NO_FATAL_FAILURE(MakeRecordings());
    const std::string joined = std::string(PathOf("joined.asf").GetString());
    ASSERT_TRUE(JoinThroughTheFrame({g_recordings.first, g_recordings.second}, joined)) << "the join did not run";

    // The second recording's frames follow the first's, unchanged and later in time.
    const ParsedAsf first = ParseAsf(g_recordings.first);
    const ParsedAsf second = ParseAsf(g_recordings.second);
    const ParsedAsf result = ParseAsf(joined);
    const ParsedAsfStream* a = StreamOf(first, true);
    const ParsedAsfStream* b = StreamOf(second, true);
    const ParsedAsfStream* both = StreamOf(result, true);
    ASSERT_TRUE(a && b && both);
    ASSERT_EQ(a->objects.size() + b->objects.size(), both->objects.size());
    for (size_t i = 0; i < both->objects.size(); ++i)
    {
        const bool fromFirst = i < a->objects.size();
        const ParsedAsfObject& source = fromFirst ? a->objects[i] : b->objects[i - a->objects.size()];
        EXPECT_TRUE(source.data == both->objects[i].data) << "frame " << i << " differs from its recording's";
        if (i > 0)
        {
            EXPECT_GE(both->objects[i].timeMs, both->objects[i - 1].timeMs) << "frame " << i << " goes back in time";
        }
    }
    EXPECT_TRUE(both->objects[a->objects.size()].key) << "the second recording does not start on a key frame";
    EXPECT_GE(both->objects[a->objects.size()].timeMs - both->objects.front().timeMs,
              a->objects.back().timeMs - a->objects.front().timeMs)
        << "the second recording does not start after the first";

    RefPtr<CKeldraMediaInfo> info(new CKeldraMediaInfo);
    info->SetSourceFile(joined.c_str());
    EXPECT_EQ(static_cast<int>(both->objects.size()), info->GetVideoFrameCount());
    long format = 0;
    EXPECT_HRESULT_SUCCEEDED(info->GetMediaInfoObject()->get_FormatValue(&format));
    EXPECT_EQ(kAsfFormatValue, format);
}

TEST_F(AsfFromTheFrameTest, ANarrationThroughReplaceAudioIsSavedIntoTheAsfRecording)
{
    ASSERT_NO_FATAL_FAILURE(MakeRecordings());
    const std::string video = std::string(PathOf("narrated.asf").GetString());
    ASSERT_TRUE(::CopyFileA(g_recordings.first.c_str(), video.c_str(), FALSE));
    // The replacer's temporary files live in the case's folder.
    m_settings->SetTempFolder(m_folder.Path().c_str());
    const std::string mergeTemp = m_folder.Path() + "\\KMMMergeTmp.avi";

    bool opened = false, merged = false, mergedIsAsf = false, saved = false;
    {
        const PlayingTone tone(kToneHz);
        ASSERT_TRUE(tone.Playing());
        DialogDriver driver;
        driver.Expect(
            [&](DriverWindow& w) {
                const HWND h = w.Handle();
                opened = OpenAndPlay(h, video);
                merged = opened && NarrateAndMerge(h);
                if (!merged)
                    return LeaveReplacer(h);
                // The merge of an ASF video is written as ASF under the temporary name.
                ParsedAsf asf;
                mergedIsAsf = ParseAsfFile(Widen(CString(mergeTemp.c_str())), asf) && asf.faults.empty();
                ::Command(h, ID_MMAUDIOREPLACER_SAVE);
                saved = WaitUntil([&] { return ::PaneText(h, 0) == "Stopped"; }, kReplacerWaitMs);
                LeaveReplacer(h);
            },
            "Replace Audio");
        driver.Start();
        Command(ID_KELDRA_TOOLS_REPLACE_AUDIO);
        EXPECT_EQ("", driver.Finish());
    }
    ASSERT_TRUE(opened) << "the replacer did not play the ASF recording";
    ASSERT_TRUE(merged) << "the narration was not merged";
    EXPECT_TRUE(mergedIsAsf) << "the merge was not written as ASF";
    ASSERT_TRUE(saved);

    // The saved file: the recording's picture and the narration's tone as its sound.
    const ParsedAsf recording = ParseAsf(g_recordings.first);
    const ParsedAsf result = ParseAsf(video);
    const ParsedAsfStream* picture = StreamOf(result, true);
    const ParsedAsfStream* sound = StreamOf(result, false);
    ASSERT_TRUE(picture && sound && StreamOf(recording, true));
    ASSERT_EQ(StreamOf(recording, true)->objects.size(), picture->objects.size());
    for (size_t i = 0; i < picture->objects.size(); ++i)
    {
        EXPECT_TRUE(StreamOf(recording, true)->objects[i].data == picture->objects[i].data) << "frame " << i;
    }
    std::vector<uint8_t> pcm;
    for (const ParsedAsfObject& object : sound->objects)
        pcm.insert(pcm.end(), object.data.begin(), object.data.end());
    EXPECT_NEAR(kToneHz, ToneFrequency(sound->format, pcm), kToneHz * 0.05);
    RefPtr<CKeldraMediaInfo> info(new CKeldraMediaInfo);
    info->SetSourceFile(video.c_str());
    info->GetVideoFrameCount();
    long format = 0;
    EXPECT_HRESULT_SUCCEEDED(info->GetMediaInfoObject()->get_FormatValue(&format));
    EXPECT_EQ(kAsfFormatValue, format);
}

// The recording plays longer than two waits: the case sees it play and stops it while it still
// plays, however slow the machine is. The seek is the slider's thumb put at its middle and the end
// of its drag, posted as the slider posts them, so the player handles them after the reports of
// the stop it was given before, as it handles a user's drag.
TEST_F(AsfFromTheFrameTest, SeekingToTheMiddleOfAnAsfRecordingPlaysOnFromThere)
{
    TempPath file(L"asf-seek.asf");
    KnownRecording known;
    known.frames = static_cast<int>(2 * kWaitMs / 1000 / kKnownFrameSeconds);
    ASSERT_TRUE(WriteKnownRecording(file.Path(), known));
    const std::string recording = Narrow(file.Path());
    const ParsedAsf asf = ParseAsf(recording);
    const ParsedAsfStream* video = StreamOf(asf, true);
    ASSERT_TRUE(video && video->objects.size() > 2);
    // The recording's key frame nearest before its middle frame is where decoding has to start.
    const size_t middle = video->objects.size() / 2;
    size_t key = middle;
    while (key > 0 && !video->objects[key].key)
        --key;
    ASSERT_TRUE(video->objects[key].key) << "no key frame before the middle";

    const std::string opened = "Playing - " + recording.substr(recording.rfind('\\') + 1);
    bool playing = false;
    bool stopped = false;
    std::pair<double, double> before{-1.0, -1.0}, seeked{-1.0, -1.0}, later{-1.0, -1.0};
    double firstPlayed = -1.0;
    bool playingOn = false;
    {
        CMMPlayerDlg player(nullptr, 0x10E3BF, nullptr);
        player.SetFileName(recording.c_str(), TRUE);
        DialogDriver driver;
        driver.Expect([&](DriverWindow& w) {
            const HWND h = w.Handle();
            // The open's last step names the file in the caption.
            playing = WaitUntil([&] { return w.Caption() == opened && PlayerStateText(h) == "Playing"; }, kWaitMs);
            if (!playing)
                return w.Close();
            ::SendMessageA(h, WM_COMMAND, ID_MMPLAYER_STOP, 0);
            stopped = WaitUntil(
                [&] {
                    before = PlayerTimes(h);
                    return PlayerStateText(h) == "Stopped" && before.first == 0.0;
                },
                kWaitMs);
            const HWND seek = w.Item(IDC_MMPLAYER_SEEK);
            ::PostMessageA(seek, TBM_SETPOS, TRUE, 5000);
            ::PostMessageA(h, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 0), reinterpret_cast<LPARAM>(seek));
            WaitUntil(
                [&] {
                    seeked = PlayerTimes(h);
                    return seeked.first != before.first;
                },
                kWaitMs);
            ::SendMessageA(h, WM_COMMAND, ID_MMPLAYER_PLAY, 0);
            playingOn = WaitUntil(
                [&] {
                    later = PlayerTimes(h);
                    if (PlayerStateText(h) != "Playing")
                        return false;
                    if (firstPlayed < 0)
                        firstPlayed = later.first;
                    return later.first > seeked.first;
                },
                kWaitMs);
            w.Close();
        });
        driver.Start();
        EXPECT_EQ(IDCANCEL, player.DoModal());
        EXPECT_EQ("", driver.Finish());
    }
    ASSERT_TRUE(playing) << "the recording did not open and play";
    ASSERT_TRUE(stopped) << "the stop did not show: " << before.first << " s";
    ASSERT_GT(before.second, 1.0) << "the player shows no duration of the recording";
    // The slider's middle is half the duration, not the key frame's time the decoding starts at.
    EXPECT_NEAR(before.second / 2, seeked.first, 0.002);
    // Playing goes on from the middle, not from the start.
    EXPECT_GE(firstPlayed, seeked.first - 0.002);
    EXPECT_TRUE(playingOn) << "the player did not play on from " << seeked.first << " s (last " << later.first << " s)";
}

TEST_F(AsfFromTheFrameTest, FileInformationShowsTheAsfRecordingsFigures)
{
    ASSERT_NO_FATAL_FAILURE(MakeRecordings());
    const ParsedAsf asf = ParseAsf(g_recordings.first);
    const ParsedAsfStream* video = StreamOf(asf, true);
    ASSERT_NE(nullptr, video);
    const int item = ItemOf(g_recordings.first);
    std::string name, compression, width, height, frames;
    DialogDriver driver;
    driver.Expect(
        [&](DriverWindow& w) {
            name = w.Text(IDC_MMFILEINFO_FILE_NAME);
            ::SendMessageA(w.Handle(), PSM_SETCURSEL, 1, 0);
            compression = w.Text(IDC_MMFILEINFO_VIDEO_COMPRESSION);
            width = w.Text(IDC_MMFILEINFO_FRAME_WIDTH);
            height = w.Text(IDC_MMFILEINFO_FRAME_HEIGHT);
            frames = w.Text(IDC_MMFILEINFO_FRAME_COUNT);
            w.PostClick(IDCANCEL);
        },
        "File Information");
    driver.Start();
    Worklist().GetItem(item)->ShowProperties(nullptr);
    EXPECT_EQ("", driver.Finish());
    EXPECT_EQ("first.asf", name);
    EXPECT_EQ("KSCR", compression);
    EXPECT_EQ(std::to_string(kArea.right - kArea.left) + " Pixels", width);
    EXPECT_EQ(std::to_string(kArea.bottom - kArea.top) + " Pixels", height);
    EXPECT_EQ(std::to_string(video->objects.size()), frames);
}

TEST_F(AsfFromTheFrameTest, AnAviAndAnAsfRecordingJoinThroughTheFrameIntoOneAviFile)
{
    ASSERT_NO_FATAL_FAILURE(MakeAviRecording());
    const std::string joined = std::string(PathOf("joined.avi").GetString());
    ASSERT_TRUE(JoinThroughTheFrame({g_recordings.avi, g_recordings.first}, joined)) << "the join did not run";

    ParsedAvi avi, result;
    ASSERT_TRUE(ParseAviFile(Widen(CString(g_recordings.avi.c_str())), avi));
    ASSERT_TRUE(ParseAviFile(Widen(CString(joined.c_str())), result));
    EXPECT_TRUE(result.faults.empty()) << result.faults.front();
    const ParsedAsfStream* asfVideo = StreamOf(ParseAsf(g_recordings.first), true);
    ASSERT_TRUE(asfVideo && !avi.streams.empty() && !result.streams.empty());
    EXPECT_EQ(avi.streams.front().walked.size() + asfVideo->objects.size(), result.streams.front().walked.size());
    EXPECT_EQ(avi.totalFrames + asfVideo->objects.size(), result.totalFrames);

    bool playing = false;
    {
        CMMPlayerDlg player(nullptr, 0x10E3BF, nullptr);
        player.SetFileName(joined.c_str(), TRUE);
        DialogDriver driver;
        driver.Expect([&](DriverWindow& w) {
            playing = WaitUntil([&] { return PlayerStateText(w.Handle()) == "Playing"; }, kWaitMs);
            w.Close();
        });
        driver.Start();
        EXPECT_EQ(IDCANCEL, player.DoModal());
        EXPECT_EQ("", driver.Finish());
    }
    EXPECT_TRUE(playing) << "the player did not play the joined file";
}

TEST_F(AsfFromTheFrameTest, StartingIntoAnExistingAsfTargetAsksWithoutReuseAndAbortKeepsTheFile)
{
    ASSERT_NO_FATAL_FAILURE(MakeRecordings());
    const std::string existing = std::string(PathOf("existing.asf").GetString());
    ASSERT_TRUE(::CopyFileA(g_recordings.first.c_str(), existing.c_str(), FALSE));
    Worklist().SelectOnly(ItemOf(existing));

    std::string caption;
    bool replace = false, rename = false, abort = false, reuse = true, applyToAll = true;
    DialogDriver driver;
    driver.Expect([&](DriverWindow& w) {
        caption = w.Caption();
        replace = w.Visible(IDC_VX_OVERWRITE_REPLACE);
        rename = w.Visible(IDC_VX_OVERWRITE_RENAME);
        abort = w.Visible(IDC_VX_OVERWRITE_ABORT);
        reuse = w.Exists(IDC_VX_OVERWRITE_SKIP) && w.Visible(IDC_VX_OVERWRITE_SKIP);
        applyToAll = w.Exists(IDC_VX_OVERWRITE_APPLY_ALL) && w.Visible(IDC_VX_OVERWRITE_APPLY_ALL);
        w.Click(IDC_VX_OVERWRITE_ABORT);
    });
    driver.Start();
    m_recorder.Clear();
    Command(ID_KELDRA_CAPTURE_START);
    EXPECT_EQ("", driver.Finish());
    EXPECT_EQ("Overwrite", caption);
    EXPECT_TRUE(replace && rename && abort);
    EXPECT_FALSE(reuse) << "an ASF target is offered Reuse";
    EXPECT_FALSE(applyToAll);
    EXPECT_NE(CKeldraSourceModel::Capturing, m_source->GetCaptureState());
    EXPECT_EQ(0u, m_recorder.Count(CaptureCompletedMessageId));
    // The file is the recording still, whole.
    ParsedAsf kept;
    EXPECT_TRUE(ParseAsfFile(Widen(CString(existing.c_str())), kept) && kept.faults.empty());
}

} // namespace

namespace {

// The program's own kind of ASF: screen-codec picture and speech-codec sound. It lists with its
// picture, and the play control the player opens it in renders both streams, so no codec box.
// As under the run command, the screen codec's VfW driver is registered too, so the platform's
// own decompressor is a candidate for the picture beside our decoder.
TEST_F(AsfFromTheFrameTest, AnAsfRecordingWithSpeechSoundListsWithItsPictureAndPlaysBothStreams)
{
    const HIC driver = ICOpen(ICTYPE_VIDEO, mmioFOURCC('K', 'S', 'C', 'R'), ICMODE_DECOMPRESS);
    ASSERT_NE(driver, nullptr) << "the screen codec's VfW driver is not registered in this session";
    ICClose(driver);
    ASSERT_NO_FATAL_FAILURE(RecordSoundThroughTheSpeechEncoder());
    ASSERT_TRUE(m_source->IsAudioAvailable());
    const std::string path = std::string(PathOf("speech.asf").GetString());
    {
        const PlayingTone tone(kToneHz);
        const AnimationWindow animation(kArea.left, kArea.top, kArea.right - kArea.left, kArea.bottom - kArea.top);
        ASSERT_NO_FATAL_FAILURE(RecordFromTheFrame(path));
    }
    const ParsedAsf asf = ParseAsf(path);
    const ParsedAsfStream* sound = StreamOf(asf, false);
    ASSERT_TRUE(StreamOf(asf, true) && sound) << "the recording lacks a stream";
    ASSERT_GE(sound->format.size(), 2u);
    EXPECT_EQ(kSpeechFormatTag, static_cast<uint16_t>(sound->format[0] | (sound->format[1] << 8)));
    EXPECT_FALSE(sound->objects.empty());

    const int item = ItemOf(path);
    RECT icon = {};
    ASSERT_NO_FATAL_FAILURE(ExpectThumbnail(item, icon));

    RefPtr<IVexoraPlayControl> play;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraPlay, nullptr, CLSCTX_INPROC_SERVER, IID_IVexoraPlayControl,
                                              reinterpret_cast<void**>(play.Receive())));
    ASSERT_HRESULT_SUCCEEDED(play->put_Source(CVxBstr(CString(path.c_str())).Get()));
    long rendered = 0, unrendered = -1;
    EXPECT_HRESULT_SUCCEEDED(play->get_RenderedStreams(&rendered));
    EXPECT_HRESULT_SUCCEEDED(play->get_UnrenderedStreams(&unrendered));
    EXPECT_EQ(VexoraPlayVideoStream | VexoraPlayAudioStream, rendered);
    EXPECT_EQ(0, unrendered);
}

} // namespace
