// The frame's Capture Options command on the application's real models, toolkit and filters: it
// is offered while idle, runs the sheet on the source model with the global hot keys given up (the
// test takes the same keys meanwhile) and registers the keys set on its General page when it ends;
// the frame gives them up again as it goes. A time delay set on the General page paces the next
// recording started from the frame.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>

// The frame first: the capture support brings the DirectShow headers, whose macros would rewrite
// the framework's window class.
#include "FrameFixture.h"

#include "CKeldraSourceScreenCaptureModel.h"
#include "CKeldraSourceStreamModel.h"
#include "CaptureTestSupport.h"
#include "DialogDriver.h"
#include "KeldraMessageIds.h"
#include "ModelTestSupport.h"
#include "KeldraDialogsResources.h"
#include "KeldraShellResources.h"
#include "WaitUntil.h"

namespace {

const char kSheetCaption[] = "Capture Options";
const int kCaptureMenu = 3;
const int kTestHotkeyId = 0x7F00;
const RECT kRegion = {0, 0, 64, 48};
const int kTimeDelayMode = 1;

// Whether this thread can take the key for itself now, that is, nobody holds it; given back at once.
bool KeyIsFree(UINT modifiers, UINT virtualKey)
{
    if (!::RegisterHotKey(nullptr, kTestHotkeyId, modifiers, virtualKey))
        return false;
    ::UnregisterHotKey(nullptr, kTestHotkeyId);
    return true;
}

class CaptureOptionsCommandTest : public FrameFixture
{
protected:
    bool MenuItemEnabled()
    {
        HMENU popup = ::GetSubMenu(::GetMenu(m_frame->m_hWnd), kCaptureMenu);
        m_frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(kCaptureMenu, FALSE));
        return (::GetMenuState(popup, ID_KELDRA_CAPTURE_OPTIONS, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
    }
    // Runs the command with the script on the sheet.
    void RunSheet(const DialogDriver::Script& script)
    {
        DialogDriver driver;
        driver.Expect(script, kSheetCaption);
        driver.Start();
        m_frame->SendMessage(WM_COMMAND, ID_KELDRA_CAPTURE_OPTIONS);
        EXPECT_EQ("", driver.Finish());
    }
};

} // namespace

TEST_F(CaptureOptionsCommandTest, TheSheetRunsWithTheHotKeysGivenUpAndTheNewOnesRegisteredAfter)
{
    m_settings->SetStartStopHotkey(VK_F10, 0);
    m_settings->SetPauseResumeHotkey(VK_F8, 0);
    m_app.RegisterHotkeys();
    ASSERT_FALSE(KeyIsFree(0, VK_F10));
    EXPECT_TRUE(MenuItemEnabled());

    bool freeWhileOpen[2] = {false, false};
    std::string mode;
    RunSheet([&](DriverWindow& w) {
        freeWhileOpen[0] = KeyIsFree(0, VK_F10);
        freeWhileOpen[1] = KeyIsFree(0, VK_F8);
        mode = w.Text(IDC_KELDRA_GENERAL_MODE);
        // Alt+S becomes the start/stop key.
        const HWND control = w.Item(IDC_KELDRA_GENERAL_START_STOP_HOTKEY);
        SendMessageA(control, HKM_SETHOTKEY, MAKEWORD('S', HOTKEYF_ALT), 0);
        SendMessageA(GetParent(control), WM_COMMAND, MAKEWPARAM(IDC_KELDRA_GENERAL_START_STOP_HOTKEY, EN_CHANGE),
                     reinterpret_cast<LPARAM>(control));
        w.Click(IDCANCEL);
    });

    EXPECT_TRUE(freeWhileOpen[0]);
    EXPECT_TRUE(freeWhileOpen[1]);
    // The page showed the source model's mode.
    EXPECT_FALSE(mode.empty());
    EXPECT_EQ('S', m_settings->GetStartStopHotkeyKey());
    EXPECT_EQ(HOTKEYF_ALT, m_settings->GetStartStopHotkeyModifiers());
    // The keys are the program's again: the new one taken, the old one free.
    EXPECT_FALSE(KeyIsFree(MOD_ALT, 'S'));
    EXPECT_FALSE(KeyIsFree(0, VK_F8));
    EXPECT_TRUE(KeyIsFree(0, VK_F10));
    EXPECT_TRUE(m_frame->IsWindowEnabled());
}

TEST_F(CaptureOptionsCommandTest, ATimeDelaySetOnTheGeneralPagePacesTheNextRecordingFromTheFrame)
{
    SmartPtr<CKeldraSourceScreenCaptureModel> screen = m_source->GetScreenCaptureModel();
    screen->SelectEntireScreenSource();
    screen->SetEnableRegion(TRUE);
    screen->SetRegion(kRegion);
    SmartPtr<CKeldraSourceStreamModel> stream = m_source->GetStreamModel();
    stream->SetVideoCompressor(CKeldraSourceStreamModel::DefaultVideoCompressor);
    stream->SetCaptureMode(0);
    m_settings->SetShowCapturingReport(FALSE);
    m_settings->SetMinimizeOnCaptureStart(FALSE);
    m_settings->SetWaitBeforeCapture(FALSE);

    RunSheet([&](DriverWindow& w) {
        const HWND modes = w.Item(IDC_KELDRA_GENERAL_MODE);
        for (LRESULT item = 0; item < SendMessageA(modes, CB_GETCOUNT, 0, 0); ++item)
        {
            if (SendMessageA(modes, CB_GETITEMDATA, static_cast<WPARAM>(item), 0) == kTimeDelayMode)
            {
                SendMessageA(modes, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
                SendMessageA(GetParent(modes), WM_COMMAND, MAKEWPARAM(IDC_KELDRA_GENERAL_MODE, CBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(modes));
            }
        }
        // Half a second between frames, typed into the entry and left.
        const HWND delay = w.Item(IDC_KELDRA_GENERAL_FRAME_DELAY);
        SendMessageA(delay, EM_SETSEL, 0, 0);
        for (const char* c = "0000005"; *c; ++c)
            SendMessageA(delay, WM_CHAR, static_cast<unsigned char>(*c), 1);
        SendMessageA(delay, WM_KILLFOCUS, 0, 0);
        w.Click(IDCANCEL);
    });
    ASSERT_EQ(kTimeDelayMode, stream->GetCaptureMode());
    ASSERT_DOUBLE_EQ(0.5, stream->GetFrameDelay());

    Worklist().AddFile(m_folder.c_str(), "Delayed.avi");
    Worklist().SelectOnly(Worklist().GetCount() - 1);
    BroadcastRecorder recorder;
    m_source->AddObserver(&recorder);
    m_frame->SendMessage(WM_COMMAND, ID_KELDRA_CAPTURE_START);
    ASSERT_TRUE(
        WaitUntil([&] { return m_source->GetCaptureState() == CKeldraSourceModel::Capturing; }, kCaptureWaitMs, true));
    const DWORD started = ::GetTickCount();
    // Eight frames at one per half second: about four seconds of the session's screen.
    ASSERT_TRUE(WaitUntil([&] { return m_source->GetCapturedFrameCount() >= 8; }, kCaptureWaitMs, true));
    m_frame->SendMessage(WM_COMMAND, ID_KELDRA_CAPTURE_STOP);
    const DWORD elapsedMs = ::GetTickCount() - started;
    ASSERT_TRUE(recorder.WaitFor(CaptureCompletedMessageId, kCaptureWaitMs));
    m_source->RemoveObserver(&recorder);

    const Broadcast* completed = recorder.Last(CaptureCompletedMessageId);
    ASSERT_NE(nullptr, completed);
    // One frame per half second of the time the recording ran, give or take the frames at its ends.
    EXPECT_NEAR(elapsedMs / 500.0, completed->frames, 2.0) << completed->frames << " frames in " << elapsedMs << " ms";
}
