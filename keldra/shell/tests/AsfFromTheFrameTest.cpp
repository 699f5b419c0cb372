// ASF through the whole program: two recordings started from the main frame into ".asf" targets
// on the real models, toolkit and filters; the first gets its worklist thumbnail, reports the
// ASF format value in its media information and plays from the worklist; both join through the
// frame's Join Files into one ASF file; one takes a narration of a tone through the frame's
// Replace Audio and is saved back as ASF with the tone as its sound.
#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <string>
#include <vector>

// The frame first: the capture support brings the DirectShow headers, whose macros would rewrite
// the framework's window class.
#include "FrameFixture.h"

#include "CKeldraMediaInfo.h"
#include "CKeldraProjectThumbnailView.h"
#include "CKeldraSourceScreenCaptureModel.h"
#include "CKeldraSourceStreamModel.h"
#include "CaptureTestSupport.h"
#include "DialogDriver.h"
#include "KeldraJoinResources.h"
#include "KeldraMessageIds.h"
#include "KeldraReplacerResources.h"
#include "KeldraShellResources.h"
#include "ModelTestSupport.h"
#include "NarrationClips.h"
#include "PlayerPanes.h"
#include "ReplacerDriving.h"
#include "TestAsfParser.h"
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
const int kFileNameCombo = 1148;
const int kFileNameEdit = 1152;

// The recordings every case works on, made from the frame by the first case that needs them and
// kept for the program's run.
struct FrameRecordings
{
    std::string folder;
    std::string first;
    std::string second;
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
    static void TearDownTestSuite()
    {
        if (g_recordings.folder.empty())
            return;
        ::DeleteFileA(g_recordings.first.c_str());
        ::DeleteFileA(g_recordings.second.c_str());
        ::RemoveDirectoryA(g_recordings.folder.c_str());
        g_recordings = FrameRecordings();
    }

    void SetUp() override
    {
        FrameFixture::SetUp();
        m_frame->RecalcLayout();
        SmartPtr<CKeldraSourceScreenCaptureModel> screen = m_source->GetScreenCaptureModel();
        screen->SelectEntireScreenSource();
        screen->SetEnableRegion(TRUE);
        screen->SetRegionRight(kArea.right);
        screen->SetRegionBottom(kArea.bottom);
        screen->SetRegionLeft(kArea.left);
        screen->SetRegionTop(kArea.top);
        screen->SetRegion(kArea);
        m_source->GetStreamModel()->SetVideoCompressor(CKeldraSourceStreamModel::DefaultVideoCompressor);
        m_settings->SetShowCapturingReport(FALSE);
        m_settings->SetMinimizeOnCaptureStart(FALSE);
        m_settings->SetWaitBeforeCapture(FALSE);
        m_source->AddObserver(&m_recorder);
    }
    void TearDown() override
    {
        m_source->RemoveObserver(&m_recorder);
        FrameFixture::TearDown();
    }

    CKeldraProjectThumbnailView* List() const { return m_frame->GetWorklistPane().GetThumbnailView(); }
    void Command(UINT id) { m_frame->SendMessage(WM_COMMAND, id); }

    // File > New Video Recording with the name typed into the file dialog, then the frame's Start
    // until the recorded time passes the bound, then its Stop.
    void RecordFromTheFrame(const std::string& path)
    {
        DialogDriver driver;
        driver.Expect([&](DriverWindow& w) {
            HWND name = w.ItemOfClass(kFileNameCombo, "Edit");
            if (!name)
                name = w.ItemOfClass(kFileNameEdit, "Edit");
            ::SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
            w.Click(IDOK);
        });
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
        if (!g_recordings.folder.empty())
            return;
        char temp[MAX_PATH] = "";
        ::GetTempPathA(MAX_PATH, temp);
        const std::string folder = std::string(temp) + "KeldraAsfRecordings" + std::to_string(::GetCurrentProcessId());
        ::CreateDirectoryA(folder.c_str(), nullptr);
        const AnimationWindow animation(kArea.left, kArea.top, kArea.right - kArea.left, kArea.bottom - kArea.top);
        ASSERT_NO_FATAL_FAILURE(RecordFromTheFrame(folder + "\\first.asf"));
        ASSERT_NO_FATAL_FAILURE(RecordFromTheFrame(folder + "\\second.asf"));
        g_recordings = {folder, folder + "\\first.asf", folder + "\\second.asf"};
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

    BroadcastRecorder m_recorder;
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
    SmartPtr<CKeldraMediaInfo> info(new CKeldraMediaInfo);
    info->SetSourceFile(g_recordings.first.c_str());
    EXPECT_EQ(static_cast<int>(video->objects.size()), info->GetVideoFrameCount());
    EXPECT_GT(info->GetVideoDurationMs(), 0);
    long format = 0;
    EXPECT_HRESULT_SUCCEEDED(info->GetMediaInfoObject()->get_FormatValue(&format));
    EXPECT_EQ(kAsfFormatValue, format);
    info.Reset();

    // The list's own timer makes the thumbnail, a picture in place of the placeholder.
    ::SendMessageA(List()->m_hWnd, LVM_ENSUREVISIBLE, static_cast<WPARAM>(item), FALSE);
    ASSERT_TRUE(WaitUntil([&] { return Worklist().GetItem(item)->IsThumbnailValid() != FALSE; }, kWaitMs, true))
        << "no thumbnail for the ASF recording";
    RECT icon = {};
    icon.left = LVIR_ICON;
    ASSERT_TRUE(
        ::SendMessageA(List()->m_hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&icon)));
    EXPECT_GT(List()->PictureRect(item, CRect(icon)).Height(), CKeldraProjectThumbnailView::kPlaceholderSize)
        << "the placeholder is still shown";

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
    CArray<int> selected;
    ItemOf(g_recordings.first);
    ItemOf(g_recordings.second);
    selected.SetSize(Worklist().GetCount());
    for (int i = 0; i < Worklist().GetCount(); ++i)
        selected[i] = 1;
    Worklist().SetSelection(selected);
    const std::string joined = std::string(PathOf("joined.asf").GetString());

    bool ran = false;
    DialogDriver driver;
    driver.Expect(
        [&](DriverWindow& w) {
            w.SetText(IDC_MM_JOIN_DESTINATION, joined);
            w.PostClick(IDC_MM_JOIN_JOIN);
            // The progress dialog disables this one while it writes; once the file is there and
            // this dialog is enabled again, the run is over and the destination closed.
            ran = WaitUntil(
                [&] {
                    return ::GetFileAttributesA(joined.c_str()) != INVALID_FILE_ATTRIBUTES &&
                           ::IsWindowEnabled(w.Handle());
                },
                kJoinWaitMs);
            w.Click(IDOK);
        },
        "Join Files");
    driver.Start();
    Command(ID_KELDRA_TOOLS_JOIN_FILES);
    EXPECT_EQ("", driver.Finish());
    ASSERT_TRUE(ran) << "the join did not run";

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

    SmartPtr<CKeldraMediaInfo> info(new CKeldraMediaInfo);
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
    m_settings->SetTempFolder(m_folder.c_str());
    const std::string mergeTemp = m_folder + "\\KMMMergeTmp.avi";

    bool opened = false, merged = false, mergedIsAsf = false, saved = false;
    {
        const PlayingTone tone(kToneHz);
        ASSERT_TRUE(tone.Playing());
        DialogDriver driver;
        driver.Expect(
            [&](DriverWindow& w) {
                const HWND h = w.Handle();
                opened = OpenThroughDialog(h, video);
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
    SmartPtr<CKeldraMediaInfo> info(new CKeldraMediaInfo);
    info->SetSourceFile(video.c_str());
    info->GetVideoFrameCount();
    long format = 0;
    EXPECT_HRESULT_SUCCEEDED(info->GetMediaInfoObject()->get_FormatValue(&format));
    EXPECT_EQ(kAsfFormatValue, format);
}

} // namespace
