// The capturing report on a real recording and the real source model: its figures, the clamp of
// the realised rate, when each button may be used, the frame rate written into the capture filter
// and the recording played in the real player dialog.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "AttendedBoxes.h"
#include "CKeldraCapturingReportDlg.h"
#include "CKeldraSourceScreenCaptureModel.h"
#include "CVxExceptionKinds.h"
#include "CaptureTestSupport.h"
#include "ComApartment.h"
#include "DialogDriver.h"
#include "KeldraDialogsResources.h"
#include "PlayerResources.h"
#include "StatusPaneText.h"
#include "TempPath.h"
#include "TestRecordings.h"
#include "VxFormatting.h"
#include "WaitUntil.h"

namespace {

const char kCaption[] = "Capturing Report";
const char kBoxCaption[] = "KeldraDialogsTest";
const RECT kRegion = {40, 40, 200, 160};
const std::uint64_t kFourGigabytes = 0x100000000ull;

const int kFigureIds[] = {IDC_KELDRA_REPORT_FILE,        IDC_KELDRA_REPORT_SIZE,         IDC_KELDRA_REPORT_DATA_RATE,
                          IDC_KELDRA_REPORT_FRAMES,      IDC_KELDRA_REPORT_DROPPED,      IDC_KELDRA_REPORT_ELAPSED,
                          IDC_KELDRA_REPORT_TARGET_RATE, IDC_KELDRA_REPORT_REALISED_RATE};

std::string Str(const CString& text)
{
    return static_cast<LPCSTR>(text);
}

std::string PaneText(HWND player, int pane)
{
    return StatusPaneText(GetDlgItem(player, IDC_MMPLAYER_STATUS_BAR), pane);
}

// The text of a message box as the user reads it (its static text control).
std::string BoxText(DriverWindow& box)
{
    return box.Text(0xFFFF);
}

CAPTURINGREPORTINFO Continuous(const std::string& file)
{
    CAPTURINGREPORTINFO info;
    info.file = file.c_str();
    info.frames = 1234;
    info.dropped = 5;
    info.targetRate = 15000;
    info.realisedRate = 14321;
    info.videoBitRate = 3456789;
    info.durationMs = 83456;
    info.size = 1234567;
    info.startMode = 0;
    return info;
}

// What one run of the report showed.
struct Shown
{
    std::vector<std::string> figures;
    std::string note;
    bool playEnabled = false;
    bool setRateEnabled = false;
};

class CapturingReportDlgTest : public ::testing::Test
{
protected:
    // One recording for the whole program's cases; it also registers the toolkit's modules.
    static void SetUpTestSuite()
    {
        ComApartment com{COINIT_APARTMENTTHREADED};
        s_recording.reset(new TempPath(L"capturing-report.avi"));
        Broadcast completed{};
        RecordScreen(kRegion, s_recording->Path(), 1.5, completed);
    }
    static void TearDownTestSuite() { s_recording.reset(); }

    static std::string RecordingPath() { return Narrow(s_recording->Path()); }

    // Runs the report on the record, bound to the model when one is given, and closes it.
    Shown Show(CAPTURINGREPORTINFO* info, CKeldraSourceModel* model)
    {
        Shown shown;
        CKeldraCapturingReportDlg dialog(services);
        if (info)
            dialog.SetReportInfo(info);
        dialog.SetModel(model);
        DialogDriver driver;
        driver.Expect(
            [&](DriverWindow& w) {
                for (int id : kFigureIds)
                    shown.figures.push_back(w.Text(id));
                shown.note = w.Text(IDC_KELDRA_REPORT_NOTE);
                shown.playEnabled = w.Enabled(IDC_KELDRA_REPORT_PLAY);
                shown.setRateEnabled = w.Enabled(IDC_KELDRA_REPORT_SET_TARGET_RATE);
                w.Click(IDCANCEL);
            },
            kCaption);
        driver.Start();
        EXPECT_EQ(IDCANCEL, dialog.DoModal());
        EXPECT_EQ("", driver.Finish());
        return shown;
    }

    ComApartment com{COINIT_APARTMENTTHREADED};
    TestServices services;
    static std::unique_ptr<TempPath> s_recording;
};

std::unique_ptr<TempPath> CapturingReportDlgTest::s_recording;

TEST_F(CapturingReportDlgTest, ShowsTheFiguresOfTheRecording)
{
    const struct
    {
        const char* what;
        std::uint64_t size;
    } cases[] = {
        {"a small file", 1234567},
        // Its low 32 bits are 0: a 32-bit size would show nothing and forbid Play.
        {"four gigabytes", kFourGigabytes},
        {"above four gigabytes", kFourGigabytes + 7340032},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CAPTURINGREPORTINFO info = Continuous(RecordingPath());
        info.size = c.size;
        const Shown shown = Show(&info, nullptr);
        const std::vector<std::string> expected = {RecordingPath(),
                                                   Str(FormatByteSize(static_cast<std::int64_t>(c.size))),
                                                   Str(FormatBitRate(3456789)),
                                                   "1,234 frames",
                                                   "5 frames",
                                                   Str(FormatDuration(83456)),
                                                   Str(FormatFrameRate(15000)),
                                                   Str(FormatFrameRate(14321))};
        EXPECT_EQ(expected, shown.figures);
        EXPECT_TRUE(shown.playEnabled);
        EXPECT_EQ(0u, shown.note.find("There might be a difference between the target capture frame rate"));
        EXPECT_EQ(14321, info.realisedRate) << "a rate below the target is left as it is";
    }
}

TEST_F(CapturingReportDlgTest, MissingRecordShowsNotAvailableAndNoButtons)
{
    const Shown shown = Show(nullptr, nullptr);
    EXPECT_EQ(std::vector<std::string>(8, "N/A"), shown.figures);
    EXPECT_FALSE(shown.playEnabled);
    EXPECT_FALSE(shown.setRateEnabled);
    CKeldraCapturingReportDlg dialog(services);
    EXPECT_THROW(dialog.SetReportInfo(nullptr), CVxInvalidArgumentException);
}

TEST_F(CapturingReportDlgTest, ButtonsOnlyWhereTheyCanDoSomething)
{
    SourceModelHolder model(services, kRegion);
    const struct
    {
        const char* what;
        int startMode;
        int target;
        int realised;
        std::uint64_t size;
        bool bound;
        bool play;
        bool setRate;
        int realisedAfter;
    } cases[] = {
        {"continuous, slower than asked", 0, 15000, 14321, 1000, true, true, true, 14321},
        {"faster than asked is shown as asked", 0, 15000, 17000, 1000, true, true, false, 15000},
        {"exactly as asked", 0, 15000, 15000, 1000, true, true, false, 15000},
        {"no rate realised", 0, 15000, 0, 1000, true, true, false, 0},
        {"no model bound", 0, 15000, 14321, 1000, false, true, false, 14321},
        {"time delay without audio", 5, 15000, 14321, 1000, true, true, false, 14321},
        {"time delay with audio", 8, 15000, 14321, 1000, true, true, false, 14321},
        {"manual without audio", 4, 15000, 14321, 1000, true, true, false, 14321},
        {"manual with audio", 7, 15000, 14321, 1000, true, true, false, 14321},
        {"an empty file", 0, 15000, 14321, 0, true, false, true, 14321},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CAPTURINGREPORTINFO info = Continuous(RecordingPath());
        info.startMode = c.startMode;
        info.targetRate = c.target;
        info.realisedRate = c.realised;
        info.size = c.size;
        const Shown shown = Show(&info, c.bound ? model.Get() : nullptr);
        EXPECT_EQ(c.play, shown.playEnabled);
        EXPECT_EQ(c.setRate, shown.setRateEnabled);
        EXPECT_EQ(c.realisedAfter, info.realisedRate);
        EXPECT_EQ(Str(FormatFrameRate(c.realisedAfter)), shown.figures[7]);
    }
}

TEST_F(CapturingReportDlgTest, SetAsTargetFrameRateWritesTheCaptureFilter)
{
    SourceModelHolder model(services, kRegion);
    RefPtr<CKeldraSourceScreenCaptureModel> screen = model->GetScreenCaptureModel();
    screen->SetCaptureFrameRate(15.0f);
    CAPTURINGREPORTINFO info = Continuous(RecordingPath());
    info.realisedRate = 12500;
    CKeldraCapturingReportDlg dialog(services);
    dialog.SetReportInfo(&info);
    dialog.SetModel(model.Get());
    bool disabledAfter = false;
    DialogDriver driver;
    driver.Expect(
        [&](DriverWindow& w) {
            w.Click(IDC_KELDRA_REPORT_SET_TARGET_RATE);
            disabledAfter = !w.Enabled(IDC_KELDRA_REPORT_SET_TARGET_RATE);
            w.Click(IDCANCEL);
        },
        kCaption);
    driver.Start();
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_EQ("", driver.Finish());
    EXPECT_TRUE(disabledAfter);
    EXPECT_FLOAT_EQ(12.5f, screen->GetCaptureFrameRate());
    dialog.SetModel(nullptr);
}

TEST_F(CapturingReportDlgTest, PlayRunsThePlayerOrSaysWhyNot)
{
    TempPath garbage(L"capturing-report-garbage.avi");
    {
        HANDLE file = CreateFileW(garbage.Path().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        const char junk[] = "this is no movie of any kind";
        DWORD written = 0;
        WriteFile(file, junk, sizeof junk, &written, nullptr);
        CloseHandle(file);
    }
    const TempPath missing(L"capturing-report-missing.avi");
    RefPtr<CKeldraAppSettingsModel> settings;
    services.GetSettingsModel(settings);
    const struct
    {
        const char* what;
        std::string file;
        BOOL wholeScreen;
        bool plays;
        const char* box;
        std::vector<std::string> playerCalls;
    } cases[] = {
        {"the recording", RecordingPath(), FALSE, true, "", {"restore", "save"}},
        {"the recording, whole screen", RecordingPath(), TRUE, true, "", {"restore", "save"}},
        {"a missing file", Narrow(missing.Path()), FALSE, false, "File not found.", {}},
        {"a file that is no movie",
         Narrow(garbage.Path()),
         FALSE,
         false,
         "Can't play file.\nFile may be invalid, corrupted, or the required codecs is not installed.",
         {"restore", "save"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Only the report's own box is answered here; the player's boxes stay unattended.
        std::unique_ptr<AttendedBoxes> attended(c.plays ? nullptr : new AttendedBoxes);
        settings->SetPlayWholeScreen(c.wholeScreen);
        services.playerCalls.clear();
        services.playsFullScreen.clear();
        CAPTURINGREPORTINFO info = Continuous(c.file);
        // Above 4 GB with nothing in its low 32 bits: still playable.
        info.size = kFourGigabytes;
        CKeldraCapturingReportDlg dialog(services);
        dialog.SetReportInfo(&info);
        HWND report = nullptr;
        bool playing = false;
        std::string box;
        DialogDriver driver;
        driver.Expect(
            [&](DriverWindow& w) {
                report = w.Handle();
                w.PostClick(IDC_KELDRA_REPORT_PLAY);
            },
            kCaption);
        driver.Expect(
            [&](DriverWindow& w) {
                if (c.plays)
                {
                    playing = WaitUntil([&] { return PaneText(w.Handle(), 0) == "Playing"; }, 20000);
                    w.Close();
                }
                else
                {
                    box = BoxText(w);
                    w.Click(IDOK);
                }
                WaitUntil([&] { return !IsWindow(w.Handle()); }, 10000);
                PostMessageA(report, WM_COMMAND, IDCANCEL, 0);
            },
            // The player names its file in its caption.
            c.plays ? std::string() : kBoxCaption);
        driver.Start();
        EXPECT_EQ(IDCANCEL, dialog.DoModal());
        EXPECT_EQ("", driver.Finish());
        EXPECT_EQ(c.plays, playing);
        EXPECT_EQ(c.box, box);
        EXPECT_EQ(c.playerCalls, services.playerCalls);
        if (!c.playerCalls.empty())
        {
            EXPECT_EQ(std::vector<BOOL>{c.wholeScreen}, services.playsFullScreen);
        }
    }
}

TEST_F(CapturingReportDlgTest, PlayWithoutAFileNameDoesNothing)
{
    CAPTURINGREPORTINFO info = Continuous("");
    CKeldraCapturingReportDlg dialog(services);
    dialog.SetReportInfo(&info);
    std::string file;
    DialogDriver driver;
    driver.Expect(
        [&](DriverWindow& w) {
            file = w.Text(IDC_KELDRA_REPORT_FILE);
            w.Click(IDC_KELDRA_REPORT_PLAY);
            w.Click(IDCANCEL);
        },
        kCaption);
    driver.Start();
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_EQ("", driver.Finish());
    EXPECT_EQ("N/A", file);
    EXPECT_TRUE(services.playerCalls.empty());
}

} // namespace
