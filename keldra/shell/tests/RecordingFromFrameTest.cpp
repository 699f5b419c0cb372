// A recording seen from the main frame on the real models, toolkit and screen capture filter:
// the target named through File > New Video Recording, the status bar, record indicator and tray
// icon following the recording's progress, pause and end, the worklist's tool bar after it, a
// recording with the preview on, and a recording that runs out of disk.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <regex>
#include <string>
#include <vector>

// The frame first: the capture support brings the DirectShow headers, whose macros would rewrite
// the framework's window class.
#include "FrameFixture.h"

#include "CaptureTestSupport.h"
#include "CKeldraMediaInfo.h"
#include "CKeldraProjectThumbnailView.h"
#include "CKeldraSourcePreviewModel.h"
#include "CKeldraSourceScreenCaptureModel.h"
#include "CKeldraSourceStreamModel.h"
#include "DialogDriver.h"
#include "FileDialogAnswer.h"
#include "KeldraMessageIds.h"
#include "KeldraDialogsResources.h"
#include "KeldraShellResources.h"
#include "ModelTestSupport.h"
#include "Registration.h"
#include "SmallDisk.h"
#include "VxErrorTexts.h"
#include "WaitUntil.h"
#include "WindowPixels.h"

namespace {

const DWORD kCaptureWaitMs = 30000;
const RECT kRegion = {0, 0, 64, 48};

// What the frame showed after each progress report, seen by an observer listed after it.
struct ProgressSeen
{
    LONGLONG elapsedMs;
    int tray;
    UINT icon;
    std::string framesText;
    std::string elapsedText;
};

class ProgressWatch : public stingray::foundation::IObserver
{
public:
    ProgressWatch(CKeldraSourceModel& source, std::function<ProgressSeen()> look) : m_source(source), m_look(look)
    {
        m_source.AddObserver(this);
    }
    ~ProgressWatch() override { m_source.RemoveObserver(this); }
    bool QueryGuid(REFGUID guid, void** object) override
    {
        const bool match = guid == stingray::foundation::IID_IObserver;
        if (object)
            *object = match ? static_cast<stingray::foundation::IObserver*>(this) : nullptr;
        return match;
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    void OnUpdate(stingray::foundation::ISubject*, stingray::foundation::IMessage* message) override
    {
        if (message->GetTypeID() == CaptureProgressMessageId &&
            m_source.GetCaptureState() == CKeldraSourceModel::Capturing)
            seen.push_back(m_look());
    }

    std::vector<ProgressSeen> seen;

private:
    CKeldraSourceModel& m_source;
    std::function<ProgressSeen()> m_look;
};

// Checks the turns of one picture over the reports (the first report's picture is `steady`, the
// last turn 0 ms before the watch began) and answers how many turns there were.
int CheckBlinks(const std::vector<ProgressSeen>& seen, const std::function<UINT(const ProgressSeen&)>& picture,
                UINT steady)
{
    int turns = 0;
    UINT shown = steady;
    LONGLONG turnedBefore = 0; // the watch's reading of the report before the last turn
    LONGLONG turnedAt = 0;     // the watch's reading of the report of the last turn
    for (size_t i = 0; i < seen.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "report at " << seen[i].elapsedMs << " ms");
        const LONGLONG before = i ? seen[i - 1].elapsedMs : 0;
        if (picture(seen[i]) != shown)
        {
            EXPECT_GE(seen[i].elapsedMs - turnedBefore, 1000) << "turned less than a second after the last turn";
            shown = picture(seen[i]);
            turnedBefore = before;
            turnedAt = seen[i].elapsedMs;
            ++turns;
        }
        else
        {
            EXPECT_LT(before - turnedAt, 1000) << "did not turn a full second after the last turn";
        }
    }
    return turns;
}

// How many pixels the window paints (or, fromScreen, the screen shows) unlike its background
// inside the rectangle (its client coordinates): the item's caption or picture is there.
int PaintedPixels(HWND window, const RECT& rect, COLORREF background, bool fromScreen = false)
{
    RECT client = {};
    ::GetClientRect(window, &client);
    const std::vector<DWORD> painted = ClientPixels(window, fromScreen);
    const DWORD back = (GetRValue(background) << 16) | (GetGValue(background) << 8) | GetBValue(background);
    int count = 0;
    for (int y = std::max<LONG>(rect.top, 0); y < std::min(rect.bottom, client.bottom); ++y)
        for (int x = std::max<LONG>(rect.left, 0); x < std::min(rect.right, client.right); ++x)
            count += painted[static_cast<size_t>(y * client.right + x)] != back;
    return count;
}

RECT ItemRect(HWND list, int part, int index = 0)
{
    RECT rect = {};
    rect.left = part;
    ::SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    return rect;
}

class RecordingFromFrameTest : public FrameFixture
{
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        RefPtr<CKeldraSourceScreenCaptureModel> screen = m_source->GetScreenCaptureModel();
        screen->SelectEntireScreenSource();
        screen->SetEnableRegion(TRUE);
        screen->SetRegionLeft(kRegion.left);
        screen->SetRegionTop(kRegion.top);
        screen->SetRegionRight(kRegion.right);
        screen->SetRegionBottom(kRegion.bottom);
        screen->SetRegion(kRegion);
        m_source->GetStreamModel()->SetVideoCompressor(CKeldraSourceStreamModel::DefaultVideoCompressor);
        m_settings->SetShowCapturingReport(FALSE);
        m_settings->SetMinimizeOnCaptureStart(FALSE);
        m_recording = Observe(*m_source, &m_recorder);
    }
    void TearDown() override
    {
        m_recording.End();
        FrameFixture::TearDown();
    }

    // File > New Video Recording with the name typed into the file dialog.
    void NameTarget(const CString& path)
    {
        DialogDriver driver;
        driver.Expect(TypeFileName(path));
        driver.Start();
        State().NewVideoRecording();
        ASSERT_EQ("", driver.Finish());
    }
    void Start()
    {
        ScriptedOverwrite overwrite(IKeldraOverwriteOptionsCoordinator::Overwrite);
        ScriptedInterleave interleave(IKeldraInterleaveOptionsCoordinator::Start);
        ScriptedRound round(IKeldraRoundSourceBoundsOptionsCoordinator::Round);
        State().StartCapture(overwrite, interleave, round);
    }
    IVexoraCapture* Control() const { return m_source->GetCaptureControl().Get(); }
    bool WaitForStatusMode(int mode)
    {
        return WaitUntil([&] { return m_frame->GetStatusMode() == mode; }, kCaptureWaitMs, true);
    }
    bool RecordFor(double seconds)
    {
        return WaitUntil([&] { return RecordedTime(Control()) > seconds; }, kCaptureWaitMs, true);
    }
    ProgressSeen Look() const
    {
        return {m_source->GetCaptureDurationMs(), TrayState(), IndicatorIcon(), PaneText(1), PaneText(2)};
    }
    // A file the media information object can read a video stream of.
    static LONGLONG PlayableDurationMs(const CString& path)
    {
        RefPtr<CKeldraMediaInfo> info(new CKeldraMediaInfo);
        info->SetSourceFile(path);
        return info->GetVideoDurationMs();
    }

    BroadcastRecorder m_recorder;
    Registration m_recording;
};

TEST_F(RecordingFromFrameTest, TheStatusBarIndicatorAndTrayFollowARecordingItsPauseAndItsEnd)
{
    const CString target = PathOf("frame.avi");
    NameTarget(target);
    ASSERT_EQ(1, Worklist().GetSelectedCount());
    EXPECT_EQ(std::string(target.GetString()),
              std::string(Worklist().GetItem(Worklist().GetFirstSelectedIndex())->GetFullPath().GetString()));
    ASSERT_EQ(1u, PaneWidths().size());
    EXPECT_EQ(0, TrayState());

    Start();
    ASSERT_TRUE(WaitForStatusMode(1)) << "the frame did not turn to the capturing layout";
    std::vector<int> widths = PaneWidths();
    ASSERT_EQ(4u, widths.size());
    EXPECT_EQ(widths[1] - 150, widths[3] - ::GetSystemMetrics(SM_CXICON));
    ASSERT_NE(nullptr, Indicator());
    EXPECT_EQ(static_cast<UINT>(IDI_KELDRA_RECORD_CONTINUOUS), IndicatorIcon());

    // Listed after the frame and the indicator, so it sees what they made of each report.
    ProgressWatch watch(*m_source.Get(), [this] { return Look(); });
    ASSERT_TRUE(RecordFor(3.2)) << "the recording did not run";
    ASSERT_TRUE(
        WaitUntil([&] { return !watch.seen.empty() && watch.seen.back().elapsedMs >= 3000; }, kCaptureWaitMs, true));

    // The capture time is read live, by the frame and by the indicator a moment before the watch,
    // so each reading of theirs lies between the watch's readings of the report before and of
    // the report itself. A picture turns only a full second of capture time after its last turn,
    // and never stays when the report before was already that far past it.
    const std::regex framesPattern("Frames: [0-9]+ \\([0-9]+ dropped\\)");
    const std::regex elapsedPattern("Elapse: [0-9]+\\.[0-9] seconds?");
    for (const ProgressSeen& s : watch.seen)
    {
        SCOPED_TRACE(s.elapsedMs);
        EXPECT_TRUE(s.tray == 1 || s.tray == 2) << s.tray;
        EXPECT_TRUE(s.icon == IDI_KELDRA_RECORD_CONTINUOUS || s.icon == IDI_KELDRA_RECORD_CONTINUOUS_BLINK) << s.icon;
        EXPECT_TRUE(std::regex_match(s.framesText, framesPattern)) << s.framesText;
        EXPECT_TRUE(std::regex_match(s.elapsedText, elapsedPattern)) << s.elapsedText;
    }
    EXPECT_GE(CheckBlinks(
                  watch.seen, [](const ProgressSeen& s) { return static_cast<UINT>(s.tray); }, 1),
              2);
    EXPECT_GE(CheckBlinks(
                  watch.seen, [](const ProgressSeen& s) { return s.icon; }, IDI_KELDRA_RECORD_CONTINUOUS),
              2);
    // The frames pane counts up to what the model counts.
    int shownFrames = 0;
    for (const ProgressSeen& s : watch.seen)
    {
        const int frames = std::atoi(s.framesText.c_str() + std::strlen("Frames: "));
        EXPECT_GE(frames, shownFrames) << s.framesText;
        shownFrames = frames;
    }
    EXPECT_GT(shownFrames, 0);
    EXPECT_LE(shownFrames, m_source->GetCapturedFrameCount());

    m_source->PauseCapture();
    ASSERT_TRUE(WaitForStatusMode(2));
    EXPECT_EQ(8, TrayState());
    EXPECT_EQ(4u, PaneWidths().size());
    ASSERT_NE(nullptr, Indicator());
    EXPECT_EQ(static_cast<UINT>(IDI_KELDRA_RECORD_PAUSED), IndicatorIcon());

    m_source->ResumeCapture();
    ASSERT_TRUE(WaitForStatusMode(1));
    EXPECT_EQ(1, TrayState());
    EXPECT_EQ(static_cast<UINT>(IDI_KELDRA_RECORD_CONTINUOUS), IndicatorIcon());

    // Stop: the report opens with the recording's figures, and the realised rate can become the
    // target rate once.
    m_settings->SetShowCapturingReport(TRUE);
    RefPtr<CKeldraSourceScreenCaptureModel> screen = m_source->GetScreenCaptureModel();
    const int targetRate = static_cast<int>(screen->GetCaptureFrameRate() * 1000.0f);
    std::string file, frames, dropped, size, elapsed, realised, dataRate;
    bool setRateEnabled = false;
    bool setRateEnabledAfter = true;
    DialogDriver driver;
    driver.Expect(
        [&](DriverWindow& w) {
            file = w.Text(IDC_KELDRA_REPORT_FILE);
            frames = w.Text(IDC_KELDRA_REPORT_FRAMES);
            dropped = w.Text(IDC_KELDRA_REPORT_DROPPED);
            size = w.Text(IDC_KELDRA_REPORT_SIZE);
            elapsed = w.Text(IDC_KELDRA_REPORT_ELAPSED);
            realised = w.Text(IDC_KELDRA_REPORT_REALISED_RATE);
            dataRate = w.Text(IDC_KELDRA_REPORT_DATA_RATE);
            setRateEnabled = w.Enabled(IDC_KELDRA_REPORT_SET_TARGET_RATE);
            if (setRateEnabled)
                w.Click(IDC_KELDRA_REPORT_SET_TARGET_RATE);
            setRateEnabledAfter = w.Enabled(IDC_KELDRA_REPORT_SET_TARGET_RATE);
            w.PostClick(IDCANCEL);
        },
        "Capturing Report");
    driver.Start();
    m_source->StopCapture();
    ASSERT_TRUE(m_recorder.WaitFor(CaptureCompletedMessageId, kCaptureWaitMs)) << "no completion";
    EXPECT_EQ("", driver.Finish());
    ASSERT_TRUE(WaitForStatusMode(0));
    EXPECT_EQ(1u, PaneWidths().size());
    EXPECT_EQ(nullptr, Indicator());
    EXPECT_EQ(0, TrayState());
    EXPECT_GT(PlayableDurationMs(target), 0);

    const Broadcast* completed = m_recorder.Last(CaptureCompletedMessageId);
    ASSERT_NE(nullptr, completed);
    const std::regex countPattern("[0-9]{1,3}(,[0-9]{3})* frames");
    EXPECT_EQ(std::string(target.GetString()), file);
    EXPECT_TRUE(std::regex_match(frames, countPattern)) << frames;
    EXPECT_TRUE(std::regex_match(dropped, countPattern)) << dropped;
    std::string digits;
    for (char c : frames)
        if (c >= '0' && c <= '9')
            digits += c;
    EXPECT_EQ(completed->frames, std::atoi(digits.c_str()));
    for (const std::string* text : {&size, &elapsed, &realised, &dataRate})
    {
        EXPECT_FALSE(text->empty());
        EXPECT_NE("N/A", *text);
    }
    EXPECT_EQ(completed->frameRate > 0 && completed->frameRate < targetRate, setRateEnabled);
    EXPECT_FALSE(setRateEnabledAfter);
    if (setRateEnabled)
    {
        EXPECT_NEAR(completed->frameRate, screen->GetCaptureFrameRate() * 1000.0f, 1.0f);
    }
}

TEST_F(RecordingFromFrameTest, ARecordingWithThePreviewOnKeepsThePreviewRunning)
{
    RefPtr<CKeldraSourcePreviewModel> preview = m_source->GetPreviewModel();
    m_settings->SetWarnLargePreview(FALSE);
    preview->StartPreview();
    ASSERT_TRUE(preview->IsPreviewRunning());
    const CString target = PathOf("preview.avi");
    NameTarget(target);
    Start();
    ASSERT_TRUE(WaitForStatusMode(1));
    ASSERT_TRUE(RecordFor(1.5)) << "the recording did not run with the preview on";
    EXPECT_TRUE(preview->IsPreviewRunning());
    m_source->StopCapture();
    ASSERT_TRUE(m_recorder.WaitFor(CaptureCompletedMessageId, kCaptureWaitMs)) << "no completion";
    ASSERT_TRUE(WaitForStatusMode(0));
    EXPECT_TRUE(WaitUntil([&] { return preview->IsPreviewRunning() != FALSE; }, kCaptureWaitMs, true));
    EXPECT_GT(PlayableDurationMs(target), 0);
    preview->StopPreview();
}

TEST_F(RecordingFromFrameTest, AFullDiskShowsItsTextReturnsToIdleKeepsThePlayableFileAndTheNextRecordingWorks)
{
    const std::wstring folder = SmallDiskFolder();
    if (folder.empty())
        GTEST_SKIP() << "KOVA_SMALL_DISK is not set: the test session could not mount a small file system";
    char narrow[MAX_PATH] = "";
    ::WideCharToMultiByte(CP_ACP, 0, folder.c_str(), -1, narrow, MAX_PATH, nullptr, nullptr);
    const CString target = CString(narrow) + "\\framefull.avi";
    // A moving picture over a larger area, so that its frames outgrow the space left.
    const RECT area = {40, 40, 203, 161};
    RefPtr<CKeldraSourceScreenCaptureModel> screen = m_source->GetScreenCaptureModel();
    screen->SetRegionRight(area.right);
    screen->SetRegionBottom(area.bottom);
    screen->SetRegionLeft(area.left);
    screen->SetRegionTop(area.top);
    screen->SetRegion(area);
    {
        AttendedBoxes attended;
        DiskFiller filler(folder, 5 * 1024);
        NameTarget(target);
        // Made after the name is given: closing the naming dialog activates the frame, and with
        // no window manager the display then stacks the frame over an earlier topmost window, so
        // the recording would hold the frame's tool bar rather than the small animation frames.
        AnimationWindow animation(area.left, area.top, area.right - area.left, area.bottom - area.top);
        std::string text;
        DialogDriver driver;
        ExpectMessageBox(driver, text);
        driver.Start();
        Start();
        ASSERT_TRUE(WaitForStatusMode(1));
        // The animation's frames code small (about a hundred bytes each): sixty of them with the
        // file's headers outgrow the five kilobytes left, at the latest when the stop writes them.
        ASSERT_TRUE(
            WaitUntil([&] { return CapturedFrames(Control()) >= 60 || m_recorder.Count(CaptureErrorMessageId) > 0; },
                      kCaptureWaitMs, true))
            << "too few frames to fill the disk";
        if (m_source->GetCaptureState() == CKeldraSourceModel::Capturing)
            m_source->StopCapture();
        ASSERT_TRUE(m_recorder.WaitFor(CaptureErrorMessageId, kCaptureWaitMs)) << "the full disk is not reported";
        EXPECT_EQ("", driver.Finish());
        EXPECT_EQ(std::string(GetHResultText(HRESULT_FROM_WIN32(ERROR_DISK_FULL)).GetString()) +
                      "\nThe resulted file might be corrupted and not playable.",
                  text);
        ASSERT_TRUE(WaitForStatusMode(0));
        EXPECT_EQ(1u, PaneWidths().size());
        EXPECT_EQ(nullptr, Indicator());
        EXPECT_EQ(0, TrayState());
        EXPECT_GT(PlayableDurationMs(target), 0) << "the file recorded up to the full disk does not play";
    }
    ::DeleteFileA(target);

    m_recorder.Clear();
    const CString next = PathOf("afterfull.avi");
    NameTarget(next);
    Start();
    ASSERT_TRUE(WaitForStatusMode(1));
    ASSERT_TRUE(RecordFor(1.0));
    m_source->StopCapture();
    ASSERT_TRUE(m_recorder.WaitFor(CaptureCompletedMessageId, kCaptureWaitMs)) << "no completion";
    ASSERT_TRUE(WaitForStatusMode(0));
    EXPECT_EQ(0u, m_recorder.Count(CaptureErrorMessageId));
    EXPECT_GT(PlayableDurationMs(next), 0);
}

} // namespace

// A recording started from the frame hides and minimises it; the report over the restored frame
// closes; then the screen shows the worklist with the new item's caption and thumbnail, the
// worklist's tool bar and the status bar exactly as they paint themselves, without the window
// being moved, whether the frame stood at a normal size or maximised as the program first shows it.
TEST_F(RecordingFromFrameTest, AfterARecordingAndItsReportTheScreenShowsTheNewItemInTheWorklist)
{
    const struct
    {
        const char* name;
        int show;
    } cases[] = {{"normal", SW_SHOWNORMAL}, {"maximised", SW_SHOWMAXIMIZED}};
    const DWORD kWaitMs = 30000;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // As the program shows it at start-up: from hidden.
        m_frame->ShowWindow(SW_HIDE);
        if (c.show == SW_SHOWNORMAL)
            m_frame->SetWindowPos(nullptr, 137, 91, 700, 520, SWP_NOZORDER | SWP_NOACTIVATE);
        m_frame->ShowWindow(c.show);
        // The frame hides for the recording and must come back at the place it left.
        RECT before = {};
        m_frame->GetWindowRect(&before);
        m_settings->SetMinimizeOnCaptureStart(TRUE);
        m_settings->SetShowCapturingReport(TRUE);
        const CString target = PathOf((std::string("shown-") + c.name + ".avi").c_str());
        NameTarget(target);
        Start();
        ASSERT_TRUE(WaitForStatusMode(1));
        EXPECT_TRUE(m_frame->IsIconic()) << "the frame was not minimised for the recording";
        ASSERT_TRUE(RecordFor(1.0)) << "the recording did not run";
        DialogDriver driver;
        driver.Expect([](DriverWindow& w) { w.PostClick(IDCANCEL); }, "Capturing Report");
        driver.Start();
        // The stop hot key posts the frame's Stop command.
        m_frame->PostMessage(WM_COMMAND, ID_KELDRA_CAPTURE_STOP);
        ASSERT_TRUE(m_recorder.WaitFor(CaptureCompletedMessageId, kWaitMs)) << "no completion";
        ASSERT_EQ("", driver.Finish());
        ASSERT_TRUE(WaitForStatusMode(0));

        HWND list = m_frame->GetWorklistPane().GetThumbnailView()->m_hWnd;
        const COLORREF background = static_cast<COLORREF>(::SendMessageA(list, LVM_GETBKCOLOR, 0, 0));
        EXPECT_GT(PaintedPixels(list, ItemRect(list, LVIR_LABEL), background), 0) << "no caption";
        EXPECT_GT(PaintedPixels(list, ItemRect(list, LVIR_ICON), background), 0) << "no thumbnail";
        // The list, the worklist's own tool bar below it and the frame's status bar, as painted.
        HWND worklistBar = ::GetDlgItem(::GetParent(list), AFX_IDW_TOOLBAR);
        ASSERT_NE(nullptr, worklistBar);
        int differ = 0;
        const bool shown = WaitUntil(
            [&] {
                differ = PixelsOffScreen(list) + PixelsOffScreen(worklistBar, true) + PixelsOffScreen(StatusBar());
                return differ == 0;
            },
            kWaitMs, true);
        RECT frame = {};
        m_frame->GetWindowRect(&frame);
        EXPECT_TRUE(::EqualRect(&before, &frame))
            << "the frame left at " << before.left << "," << before.top << "," << before.right << "," << before.bottom
            << " and came back at " << frame.left << "," << frame.top << "," << frame.right << "," << frame.bottom;
        EXPECT_TRUE(shown) << differ << " pixels of the list and the bars differ on the screen; frame at " << frame.left
                           << "," << frame.top << "," << frame.right << "," << frame.bottom
                           << (m_frame->IsIconic() ? " minimised" : "") << (m_frame->IsZoomed() ? " maximised" : "")
                           << (m_frame->IsWindowEnabled() ? "" : " disabled");
        EXPECT_TRUE(m_frame->IsWindowEnabled());
        Worklist().RemoveAll();
    }
}

namespace {

// How many pixels of the tool bar, right of its last button, the screen shows in another colour
// than the button face: the bar's background where no button covers it.
int OffFaceBesideButtons(HWND bar)
{
    RECT client = {};
    ::GetClientRect(bar, &client);
    const int count = static_cast<int>(::SendMessageA(bar, TB_BUTTONCOUNT, 0, 0));
    RECT last = {};
    if (count <= 0 ||
        !::SendMessageA(bar, TB_GETITEMRECT, static_cast<WPARAM>(count - 1), reinterpret_cast<LPARAM>(&last)))
        return -1;
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const DWORD wanted = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
    const std::vector<DWORD> shown = ClientPixels(bar, true);
    int off = 0;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = last.right; x < client.right; ++x)
            off += shown[static_cast<size_t>(y * client.right + x)] != wanted;
    return off;
}

} // namespace

// The worklist's own tool bar shows the button face around its buttons before a recording from
// the frame, after the recording (the frame minimised meanwhile) and its report, and after the
// frame is resized: the bar leaves its background to the pane it sits in.
TEST_F(RecordingFromFrameTest, TheWorklistsToolBarKeepsTheButtonFaceAfterARecordingAndAResize)
{
    const DWORD kWaitMs = 30000;
    const DWORD kFaceWaitMs = 5000;
    HWND bar = m_frame->GetWorklistPane().GetToolBar().m_hWnd;
    auto expectFace = [&](const char* when) {
        int off = 0;
        EXPECT_TRUE(WaitUntil(
            [&] {
                off = OffFaceBesideButtons(bar);
                return off == 0;
            },
            kFaceWaitMs, true))
            << when << ": " << off << " pixels of the bar's background are not the button face";
    };
    expectFace("before the recording");

    m_settings->SetMinimizeOnCaptureStart(TRUE);
    m_settings->SetShowCapturingReport(TRUE);
    NameTarget(PathOf("bar.avi"));
    Start();
    ASSERT_TRUE(WaitForStatusMode(1));
    ASSERT_TRUE(RecordFor(1.0)) << "the recording did not run";
    DialogDriver report;
    report.Expect([](DriverWindow& w) { w.PostClick(IDCANCEL); }, "Capturing Report");
    report.Start();
    m_frame->PostMessage(WM_COMMAND, ID_KELDRA_CAPTURE_STOP);
    ASSERT_TRUE(m_recorder.WaitFor(CaptureCompletedMessageId, kWaitMs)) << "no completion";
    ASSERT_EQ("", report.Finish());
    ASSERT_TRUE(WaitForStatusMode(0));
    expectFace("after the recording and its report");

    RECT frame = {};
    m_frame->GetWindowRect(&frame);
    m_frame->SetWindowPos(nullptr, 0, 0, frame.right - frame.left + 60, frame.bottom - frame.top + 40,
                          SWP_NOMOVE | SWP_NOZORDER);
    expectFace("after a resize");
}

namespace {

// Every item of the worklist's list at a place of its own, the last one wholly inside the list,
// every item wholly inside with its caption and its thumbnail on the screen, and the screen
// showing the list exactly as it paints itself.
void ExpectEveryItemShown(HWND list, CKeldraProjectModel& worklist, DWORD waitMs)
{
    const int count = worklist.GetCount();
    ASSERT_EQ(count, static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)));
    RECT client = {};
    ::GetClientRect(list, &client);
    std::vector<RECT> bounds;
    std::vector<bool> inside;
    for (int i = 0; i < count; ++i)
    {
        bounds.push_back(ItemRect(list, LVIR_BOUNDS, i));
        RECT shown = {};
        inside.push_back(::IntersectRect(&shown, &bounds[i], &client) && ::EqualRect(&shown, &bounds[i]));
    }
    ASSERT_GT(count, 0);
    EXPECT_TRUE(inside.back()) << "the last item is not wholly inside the list: " << bounds.back().top << " to "
                               << bounds.back().bottom << " in " << client.bottom << " pixels";
    // The thumbnail step makes the pictures of the items in sight.
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (int i = 0; i < count; ++i)
            {
                if (inside[i] && !worklist.GetItem(i)->IsThumbnailValid())
                    return false;
            }
            return true;
        },
        waitMs, true))
        << "not every item in sight got its thumbnail";
    int differ = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
            differ = PixelsOffScreen(list);
            return differ == 0;
        },
        waitMs, true))
        << differ << " pixels of the list differ on the screen from what it paints";
    const COLORREF background = static_cast<COLORREF>(::SendMessageA(list, LVM_GETBKCOLOR, 0, 0));
    for (int i = 0; i < count; ++i)
    {
        SCOPED_TRACE(testing::Message() << "item " << i << " " << worklist.GetItem(i)->GetFileName().GetString());
        for (int j = 0; j < i; ++j)
        {
            RECT overlap = {};
            EXPECT_FALSE(::IntersectRect(&overlap, &bounds[i], &bounds[j])) << "drawn over item " << j;
        }
        if (!inside[i])
            continue;
        EXPECT_GT(PaintedPixels(list, ItemRect(list, LVIR_LABEL, i), background, true), 0) << "no caption";
        // Inside the item's black frame: the thumbnail and the band around it.
        RECT picture = ItemRect(list, LVIR_ICON, i);
        ::InflateRect(&picture, -1, -1);
        EXPECT_GT(PaintedPixels(list, picture, background, true), 0) << "no thumbnail";
    }
}

} // namespace

// Two recordings in a row from the frame, each named through File > New Video Recording, and
// then Add Existing Video(s) of one more file into that list of two, and of one more again, more
// than the list has room for: after each, the screen shows every item of the worklist in sight
// with its caption and thumbnail, each at a place of its own, and the last one wholly, without
// the window being resized.
TEST_F(RecordingFromFrameTest, RecordingsInARowAndAddedVideosEachShowInTheWorklistWithoutAResize)
{
    const DWORD kWaitMs = 30000;
    RECT frameBefore = {};
    m_frame->GetWindowRect(&frameBefore);
    m_settings->SetMinimizeOnCaptureStart(TRUE);
    m_settings->SetShowCapturingReport(TRUE);
    HWND list = m_frame->GetWorklistPane().GetThumbnailView()->m_hWnd;
    for (const char* name : {"One.avi", "Two.avi"})
    {
        SCOPED_TRACE(name);
        DialogDriver naming;
        naming.Expect(TypeFileName(PathOf(name)));
        naming.Start();
        m_frame->SendMessage(WM_COMMAND, ID_KELDRA_NEW_VIDEO_RECORDING);
        ASSERT_EQ("", naming.Finish());
        Start();
        ASSERT_TRUE(WaitForStatusMode(1));
        ASSERT_TRUE(RecordFor(1.0)) << "the recording did not run";
        m_recorder.Clear();
        DialogDriver report;
        report.Expect([](DriverWindow& w) { w.PostClick(IDCANCEL); }, "Capturing Report");
        report.Start();
        m_frame->PostMessage(WM_COMMAND, ID_KELDRA_CAPTURE_STOP);
        ASSERT_TRUE(m_recorder.WaitFor(CaptureCompletedMessageId, kWaitMs)) << "no completion";
        ASSERT_EQ("", report.Finish());
        ASSERT_TRUE(WaitForStatusMode(0));
        ASSERT_NO_FATAL_FAILURE(ExpectEveryItemShown(list, Worklist(), kWaitMs));
    }
    ASSERT_EQ(2, Worklist().GetCount());

    for (const char* name : {"Three.avi", "Four.avi"})
    {
        SCOPED_TRACE(name);
        const CString added = PathOf(name);
        ASSERT_TRUE(::CopyFileA(PathOf("One.avi"), added, FALSE));
        const int before = Worklist().GetCount();
        DialogDriver adding;
        adding.Expect(TypeFileName(added));
        adding.Start();
        m_frame->SendMessage(WM_COMMAND, ID_KELDRA_ADD_EXISTING_VIDEOS);
        ASSERT_EQ("", adding.Finish());
        ASSERT_EQ(before + 1, Worklist().GetCount());
        ASSERT_NO_FATAL_FAILURE(ExpectEveryItemShown(list, Worklist(), kWaitMs));
    }
    // The list's room at the frame's size: the four items do not all fit.
    RECT listArea = {};
    ::GetClientRect(list, &listArea);
    EXPECT_GT(4 * (ItemRect(list, LVIR_BOUNDS, 0).bottom - ItemRect(list, LVIR_BOUNDS, 0).top), listArea.bottom);

    RECT frameAfter = {};
    m_frame->GetWindowRect(&frameAfter);
    EXPECT_TRUE(::EqualRect(&frameBefore, &frameAfter)) << "the frame was moved or resized";
}
