// The main frame's status bar layouts, record indicator, tray icon states and the observer
// handlers that drive them, on the real application object and models.
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "CKeldraCaptureErrorMessage.h"
#include "CKeldraMainFrame.h"
#include "FrameFixture.h"
#include "CKeldraSourcePreviewModel.h"
#include "CKeldraSourceScreenCaptureModel.h"
#include "CKeldraSourceStreamModel.h"
#include "DialogDriver.h"
#include "KeldraMessageIds.h"
#include "KeldraShellResources.h"
#include "VxErrorTexts.h"

namespace {

const int kCheckBoxId = 1024;

class MainFrameStatusTest : public FrameFixture
{
};

TEST_F(MainFrameStatusTest, ModesSwitchTheLayoutTheIndicatorAndTheTrayPicture)
{
    const struct
    {
        int captureMode;
        int statusMode;
        int panes;
        bool indicator;
        int tray;
    } steps[] = {
        {0, 1, 4, true, 1},  {0, 2, 4, true, 8}, {0, 1, 4, true, 1}, {0, 0, 1, false, 0}, {1, 1, 4, true, 3},
        {1, 0, 1, false, 0}, {2, 1, 4, true, 5}, {2, 2, 4, true, 8}, {2, 0, 1, false, 0},
    };
    EXPECT_EQ(1u, PaneWidths().size());
    HWND previous = nullptr;
    for (const auto& s : steps)
    {
        SCOPED_TRACE(testing::Message() << "capture mode " << s.captureMode << ", status mode " << s.statusMode);
        m_source->GetStreamModel()->SetCaptureMode(s.captureMode);
        m_frame->SetStatusMode(s.statusMode);
        EXPECT_EQ(s.statusMode, m_frame->GetStatusMode());
        EXPECT_EQ(static_cast<size_t>(s.panes), PaneWidths().size());
        EXPECT_EQ(s.indicator, Indicator() != nullptr);
        EXPECT_EQ(s.tray, TrayState());
        if (s.statusMode == 2)
        {
            EXPECT_EQ(previous, Indicator()); // pausing keeps the indicator it had
        }
        previous = Indicator();
    }
}

TEST_F(MainFrameStatusTest, CapturingPanesHaveTheirWidthsAndTheIndicatorStaysOnItsPane)
{
    m_frame->SetStatusMode(1);
    std::vector<int> widths = PaneWidths();
    ASSERT_EQ(4u, widths.size());
    // Fixed panes differ from their text widths by the same borders.
    const int borders = widths[1] - 150;
    EXPECT_EQ(borders, widths[3] - ::GetSystemMetrics(SM_CXICON));
    EXPECT_GE(borders, 0);
    EXPECT_LT(borders, 16);
    EXPECT_GE(widths[2], 150);
    const std::vector<UINT> ids = {ID_SEPARATOR, ID_KELDRA_FRAMES_PANE, ID_KELDRA_ELAPSED_PANE, ID_KELDRA_RECORD_PANE};
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(static_cast<int>(i), m_frame->GetStatusBar().CommandToIndex(ids[i]));
    EXPECT_EQ("Pending...", PaneText(1));
    EXPECT_EQ("Pending...", PaneText(2));
    EXPECT_EQ("", PaneText(3));

    // A wider frame stretches the elapsed pane only, and the indicator follows its pane.
    m_frame->MoveWindow(0, 0, 1000, 600);
    std::vector<int> wider = PaneWidths();
    ASSERT_EQ(4u, wider.size());
    EXPECT_EQ(widths[1], wider[1]);
    EXPECT_GT(wider[2], widths[2]);
    EXPECT_EQ(widths[3], wider[3]);
    RECT pane = {};
    ::SendMessageA(StatusBar(), SB_GETRECT, 3, reinterpret_cast<LPARAM>(&pane));
    RECT indicator = {};
    ::GetWindowRect(Indicator(), &indicator);
    ::MapWindowPoints(nullptr, StatusBar(), reinterpret_cast<POINT*>(&indicator), 2);
    EXPECT_EQ(pane.left, indicator.left);
    EXPECT_EQ(pane.top, indicator.top);
    EXPECT_EQ(pane.right, indicator.right);
    EXPECT_EQ(pane.bottom, indicator.bottom);
    const LONG style = ::GetWindowLongA(Indicator(), GWL_STYLE);
    EXPECT_EQ(static_cast<LONG>(SS_ICON | SS_CENTERIMAGE | SS_SUNKEN | WS_VISIBLE),
              style & (SS_TYPEMASK | SS_CENTERIMAGE | SS_SUNKEN | WS_VISIBLE));
}

TEST_F(MainFrameStatusTest, ProgressFillsOnlyThePanesTheLayoutHas)
{
    m_frame->ShowProgress(12300, 250, 3);
    EXPECT_EQ(1u, PaneWidths().size());
    EXPECT_EQ("", PaneText(0));

    m_frame->SetStatusMode(1);
    m_frame->ShowProgress(-1, 250, 3);
    EXPECT_EQ("Frames: 250 (3 dropped)", PaneText(1));
    EXPECT_EQ("Pending...", PaneText(2));
    m_frame->ShowProgress(12300, 1234, 0);
    EXPECT_EQ("Frames: 1234 (0 dropped)", PaneText(1));
    EXPECT_EQ("Elapse: 12.3 seconds", PaneText(2));
}

TEST_F(MainFrameStatusTest, TrayBlinksOncePerSecondOfCaptureTimeAndLeavesTheDrawingPictureAlone)
{
    m_frame->SetStatusMode(1);
    const struct
    {
        LONGLONG elapsed;
        int tray;
    } steps[] = {
        {500, 1},
        {999, 1},
        {1000, 2},
        {1999, 2},
        {2000, 1},
        {3500, 2},
        // A state change counts again from nothing.
        {0, 2},
        {999, 2},
        {1000, 1},
        {1999, 1},
        {2000, 2},
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.elapsed);
        m_frame->AdvanceTrayBlink(s.elapsed);
        EXPECT_EQ(s.tray, TrayState());
    }
    m_frame->GetTrayIcon().SetState(7);
    m_frame->AdvanceTrayBlink(5000);
    EXPECT_EQ(7, TrayState());
    m_frame->UpdateTrayIconState();
    EXPECT_EQ(1, TrayState());
}

TEST_F(MainFrameStatusTest, TrayTipNamesTheProgramAndTheStatusMode)
{
    const char* tips[] = {"Kova Scenecraft - Ready", "Kova Scenecraft - Capturing", "Kova Scenecraft - Paused"};
    for (int mode : {1, 2, 0})
    {
        SCOPED_TRACE(mode);
        m_frame->SetStatusMode(mode);
        m_frame->SendMessage(CKeldraMainFrame::kTrayMessage, 1, WM_MOUSEMOVE);
        EXPECT_EQ(tips[mode], std::string(m_frame->GetTrayIcon().GetTip()));
    }
}

TEST_F(MainFrameStatusTest, ACaptureErrorShowsTheSystemTextAndForAFullDiskTheCorruptionNote)
{
    AttendedBoxes attended;
    const std::string note = "\nThe resulted file might be corrupted and not playable.";
    const struct
    {
        HRESULT error;
        bool withNote;
    } cases[] = {
        {HRESULT_FROM_WIN32(ERROR_DISK_FULL), true},
        {HRESULT_FROM_WIN32(ERROR_HANDLE_DISK_FULL), false},
        {E_FAIL, false},
        {static_cast<HRESULT>(0x80040070), false}, // code 112 of another facility
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.error);
        std::string text;
        DialogDriver driver;
        ExpectMessageBox(driver, text);
        driver.Start();
        CKeldraCaptureErrorMessage message(CaptureErrorMessageId, c.error);
        m_source->Broadcast(&message);
        EXPECT_EQ("", driver.Finish());
        const std::string system(GetHResultText(c.error).GetString());
        EXPECT_FALSE(system.empty());
        EXPECT_EQ(c.withNote ? system + note : system, text);
    }
}

TEST_F(MainFrameStatusTest, TurningThePreviewOnWarnsForALargeAreaOnlyAndTheCheckBoxEndsTheWarnings)
{
    RefPtr<CKeldraSourceScreenCaptureModel> screen = m_source->GetScreenCaptureModel();
    RefPtr<CKeldraSourcePreviewModel> preview = m_source->GetPreviewModel();
    screen->SelectEntireScreenSource();
    screen->SetEnableRegion(TRUE);
    m_settings->SetWarnLargePreview(TRUE);
    preview->StopPreview();

    // The box ticks its check box, so a box shown for the small area would leave none for the
    // large one: the area at the time of the box tells which one warned.
    std::string warnedFor;
    std::string current;
    std::string caption;
    bool onlyOk = false;
    DialogDriver driver;
    driver.Expect([&](DriverWindow& w) {
        warnedFor = current;
        caption = w.Caption();
        onlyOk = w.Exists(102) && !w.Exists(100) && !w.Exists(101);
        w.Click(kCheckBoxId);
        w.PostClick(102);
    });
    driver.Start();
    const struct
    {
        const char* name;
        int height;
    } cases[] = {{"640x383", 383}, {"640x384", 384}, {"640x385 after the tick", 385}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        current = c.name;
        screen->SetRegionLeft(0);
        screen->SetRegionTop(0);
        screen->SetRegionRight(640);
        screen->SetRegionBottom(c.height);
        ASSERT_EQ(c.height, screen->GetRegionBottom() - screen->GetRegionTop());
        preview->StartPreview();
        EXPECT_TRUE(preview->IsPreviewOn());
        preview->StopPreview();
    }
    EXPECT_EQ("", driver.Finish());
    EXPECT_EQ("640x384", warnedFor);
    EXPECT_EQ("Kova Scenecraft", caption);
    EXPECT_TRUE(onlyOk);
    EXPECT_FALSE(m_settings->GetWarnLargePreview());
}

TEST_F(MainFrameStatusTest, TheTitleFollowsTheWorklistItsSelectionAndItsPath)
{
    auto title = [this] {
        char text[256] = "";
        ::GetWindowTextA(m_frame->m_hWnd, text, sizeof text);
        return std::string(text);
    };
    // The renamed item's file exists, so the rename on disk goes through.
    HANDLE file = ::CreateFileA(PathOf("two.avi"), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    ::CloseHandle(file);
    Worklist().AddFile(m_folder.Path().c_str(), "one.avi");
    Worklist().AddFile(m_folder.Path().c_str(), "two.avi");
    EXPECT_EQ("Kova Scenecraft (Default)", title());
    Worklist().SelectOnly(1);
    EXPECT_EQ("Kova Scenecraft (Default) - two.avi", title());
    m_app.SetWorklistPath(PathOf("Demo.mcw"));
    EXPECT_EQ("Kova Scenecraft (Demo.mcw) - two.avi", title());
    Worklist().GetItem(1)->SetFileName("three.avi");
    EXPECT_EQ("Kova Scenecraft (Demo.mcw) - three.avi", title());
    m_app.SetWorklistPath("");
}

} // namespace
