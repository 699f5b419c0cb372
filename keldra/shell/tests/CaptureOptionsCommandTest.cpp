// The frame's Capture Options command on the application's real models, toolkit and filters: it
// is offered while idle, runs the sheet on the source model with the global hot keys given up (the
// test takes the same keys meanwhile) and registers the keys set on its General page when it ends;
// the frame gives them up again as it goes. A time delay set on the General page paces the next
// recording started from the frame, and a region typed into Clipping is the frame size of the next
// recording. The choices made in the dialogs come back after a restart through the stored values.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <map>
#include <string>

// The frame first: the capture support brings the DirectShow headers, whose macros would rewrite
// the framework's window class.
#include "FrameFixture.h"

#include "CKeldraMediaInfo.h"
#include "CKeldraSourceScreenCaptureModel.h"
#include "CKeldraSourceStreamModel.h"
#include "CKeldraVideoCompressorsOptionsProxy.h"
#include "CaptureTestSupport.h"
#include "DialogDriver.h"
#include "KeldraMessageIds.h"
#include "ModelTestSupport.h"
#include "KeldraDialogsResources.h"
#include "KeldraRegistryNames.h"
#include "KeldraRegistryStore.h"
#include "KeldraShellResources.h"
#include "Registration.h"
#include "WaitUntil.h"

namespace {

const char kSheetCaption[] = "Capture Options";
const int kCaptureMenu = 3;
const int kTestHotkeyId = 0x7F00;
const RECT kRegion = {0, 0, 64, 48};
const int kTimeDelayMode = 1;
const char kClipping[] = "Clipping";
// The edit inside each of Clipping's edge controls.
const int kEdgeEditId = 1000;
const char kSourceOptions[] = "Source Options";
const int kGeneralPage = 0;
const int kOutputPage = 1;
const int kAudioPage = 2;
// A stock cursor picture other than the arrow, which a custom cursor starts with.
const int kCursorPicture = 7;
// The frame rate the restart case starts from; it chooses 12.50.
const float kStartFrameRate = 10.0f;
// Where a choice is shown: a page of the sheet, or the Source Options dialog.
const int kSourceOptionsDialog = -1;

// The choices the restart case makes, each where the user makes it.
const struct Choice
{
    const char* name;
    int where;
    int id;
} kChoices[] = {
    {"mode", kGeneralPage, IDC_KELDRA_GENERAL_MODE},
    {"frame delay", kGeneralPage, IDC_KELDRA_GENERAL_FRAME_DELAY},
    {"start/stop hot key", kGeneralPage, IDC_KELDRA_GENERAL_START_STOP_HOTKEY},
    {"video compressor", kOutputPage, IDC_KELDRA_OUTPUT_VIDEO},
    {"frame rate", kSourceOptionsDialog, IDC_KELDRA_SOURCE_FRAME_RATE},
    {"cursor", kSourceOptionsDialog, IDC_KELDRA_SOURCE_CURSOR},
    {"cursor picture", kSourceOptionsDialog, IDC_KELDRA_SOURCE_CURSOR_PICTURE},
    {"audio device", kAudioPage, IDC_KELDRA_AUDIO_DEVICE},
};

// The edit of an entry: the control itself, or the edit inside a value list.
HWND EntryOf(HWND item)
{
    char name[64] = "";
    ::GetClassNameA(item, name, sizeof name);
    return std::string(name) == "Edit" ? item : ::GetDlgItem(item, kEdgeEditId);
}

// What a control shows: a hot key its code, a list its selected item (and text where it holds
// strings), an entry (alone or inside a value list) its text.
std::string ShownBy(HWND item)
{
    char name[64] = "";
    ::GetClassNameA(item, name, sizeof name);
    const std::string kind(name);
    if (kind == HOTKEY_CLASSA)
        return std::to_string(::SendMessageA(item, HKM_GETHOTKEY, 0, 0));
    if (kind.find("ComboBox") != std::string::npos)
    {
        const LRESULT selected = ::SendMessageA(item, CB_GETCURSEL, 0, 0);
        std::string shown = std::to_string(selected);
        char text[512] = "";
        if (kind == "ComboBox" && selected >= 0 && (::GetWindowLongA(item, GWL_STYLE) & CBS_HASSTRINGS) &&
            ::SendMessageA(item, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0) < LRESULT(sizeof text))
        {
            ::SendMessageA(item, CB_GETLBTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(text));
        }
        return shown + " " + text;
    }
    char text[128] = "";
    ::SendMessageA(EntryOf(item), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

// A user's pick in a list: the selection moves and the owner hears of it.
void Pick(HWND combo, LRESULT item)
{
    ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    ::SendMessageA(::GetParent(combo), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(combo), CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(combo));
}

void PickByData(HWND combo, LRESULT data)
{
    for (LRESULT item = 0; item < ::SendMessageA(combo, CB_GETCOUNT, 0, 0); ++item)
    {
        if (::SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(item), 0) == data)
            return Pick(combo, item);
    }
    ADD_FAILURE() << "no item with data " << data;
}

// Typed into the entry from its start and left, as the user's keys do.
void TypeAndLeave(HWND edit, const char* typed)
{
    ::SendMessageA(edit, EM_SETSEL, 0, 0);
    for (const char* c = typed; *c; ++c)
        ::SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(*c), 1);
    ::SendMessageA(edit, WM_KILLFOCUS, 0, 0);
}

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
    void SetUp() override
    {
        FrameFixture::SetUp();
        // The report after a recording runs modally; its own tests cover it.
        m_settings->SetShowCapturingReport(FALSE);
    }
    bool MenuItemEnabled()
    {
        HMENU popup = ::GetSubMenu(::GetMenu(m_frame->m_hWnd), kCaptureMenu);
        m_frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(kCaptureMenu, FALSE));
        return (::GetMenuState(popup, ID_KELDRA_CAPTURE_OPTIONS, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
    }
    // A new worklist item of the name in the case's folder, selected, and the frame's Start; waits
    // until it records.
    void StartRecordingInto(const char* name)
    {
        Worklist().AddFile(m_folder.Path().c_str(), name);
        Worklist().SelectOnly(Worklist().GetCount() - 1);
        m_frame->SendMessage(WM_COMMAND, ID_KELDRA_CAPTURE_START);
        ASSERT_TRUE(WaitUntil([&] { return m_source->GetCaptureState() == CKeldraSourceModel::Capturing; },
                              kCaptureWaitMs, true));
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

    // What the dialogs show for each choice, after the user's changes when asked for: Source
    // Options from the frame's Source menu, then the Capture Options sheet's pages.
    std::map<std::string, std::string> ShowChoices(bool change)
    {
        std::map<std::string, std::string> shown;
        const auto read = [&](DriverWindow& w, int where) {
            for (const Choice& choice : kChoices)
            {
                if (choice.where == where)
                    shown[choice.name] = ShownBy(w.Item(choice.id));
            }
        };
        DialogDriver driver;
        driver.Expect(
            [&](DriverWindow& w) {
                if (change)
                {
                    const HWND rate = w.Item(IDC_KELDRA_SOURCE_FRAME_RATE);
                    ::SendMessageA(EntryOf(rate), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("12.50"));
                    ::SendMessageA(rate, WM_KILLFOCUS, 0, 0);
                    Pick(w.Item(IDC_KELDRA_SOURCE_CURSOR), CKeldraSourceScreenCaptureModel::CustomCursor);
                    Pick(w.Item(IDC_KELDRA_SOURCE_CURSOR_PICTURE), kCursorPicture);
                }
                read(w, kSourceOptionsDialog);
                w.Click(IDOK);
            },
            kSourceOptions);
        driver.Start();
        m_frame->SendMessage(WM_COMMAND, ID_KELDRA_SOURCE_OPTIONS);
        EXPECT_EQ("", driver.Finish());

        RunSheet([&](DriverWindow& w) {
            ::SendMessageA(w.Handle(), PSM_SETCURSEL, kGeneralPage, 0);
            if (change)
            {
                PickByData(w.Item(IDC_KELDRA_GENERAL_MODE), kTimeDelayMode);
                TypeAndLeave(w.Item(IDC_KELDRA_GENERAL_FRAME_DELAY), "0000005");
                const HWND key = w.Item(IDC_KELDRA_GENERAL_START_STOP_HOTKEY);
                ::SendMessageA(key, HKM_SETHOTKEY, MAKEWORD('S', HOTKEYF_ALT), 0);
                ::SendMessageA(::GetParent(key), WM_COMMAND,
                               MAKEWPARAM(IDC_KELDRA_GENERAL_START_STOP_HOTKEY, EN_CHANGE),
                               reinterpret_cast<LPARAM>(key));
            }
            read(w, kGeneralPage);
            ::SendMessageA(w.Handle(), PSM_SETCURSEL, kOutputPage, 0);
            if (change)
            {
                // The last compressor listed, which start-up never picks.
                const HWND video = w.Item(IDC_KELDRA_OUTPUT_VIDEO);
                Pick(video, ::SendMessageA(video, CB_GETCOUNT, 0, 0) - 1);
            }
            read(w, kOutputPage);
            ::SendMessageA(w.Handle(), PSM_SETCURSEL, kAudioPage, 0);
            if (change)
            {
                // The last device listed other than the one in use ("<None>" sorts first).
                const HWND device = w.Item(IDC_KELDRA_AUDIO_DEVICE);
                const LRESULT count = ::SendMessageA(device, CB_GETCOUNT, 0, 0);
                const LRESULT current = ::SendMessageA(device, CB_GETCURSEL, 0, 0);
                EXPECT_GE(count, 2) << "the session's null sink gives a sound capture device";
                Pick(device, current == count - 1 ? count - 2 : count - 1);
            }
            read(w, kAudioPage);
            w.Click(IDCANCEL);
        });
        return shown;
    }

    // The program's end and a new start in this process: the frame goes, the models are written
    // to the program's stored values as the application object writes them at exit, and new
    // models read them back in start-up's order under a new frame.
    void Restart()
    {
        m_app.m_pMainWnd = nullptr;
        m_frame->DestroyWindow();
        m_frame.reset();
        SaveToRegistry(GetEntrySectionName(SettingsEntryId), GetRegistryEntryName(SettingsEntryId), m_settings.Get());
        m_source->RemoveObserver(static_cast<CVxObserverDispatcher*>(m_worklist.Get()));
        m_source->DestroyNotificationTargetWnd();
        SaveToRegistry(GetEntrySectionName(SourceEntryId), GetRegistryEntryName(SourceEntryId), m_source.Get());
        m_source.Reset();
        m_settings.Reset();

        // The frame that went switched the process's notifications off as it closed; a new
        // process starts with them on.
        CKeldraSourceModel::EnableNotifications(TRUE);
        m_app.CreateModels();
        m_app.GetSourceModel(m_source);
        m_app.GetSettingsModel(m_settings);
        LoadFromRegistry(GetEntrySectionName(SettingsEntryId), GetRegistryEntryName(SettingsEntryId), m_settings.Get());
        m_source->EnsureScreenCaptureSource();
        LoadFromRegistry(GetEntrySectionName(SourceEntryId), GetRegistryEntryName(SourceEntryId), m_source.Get());
        m_frame.reset(new CKeldraMainFrame);
        ASSERT_TRUE(m_frame->LoadFrame(IDR_KELDRA_MAINFRAME, WS_OVERLAPPEDWINDOW));
        m_app.m_pMainWnd = m_frame.get();
        m_frame->ShowWindow(SW_SHOWNORMAL);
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
    RefPtr<CKeldraSourceScreenCaptureModel> screen = m_source->GetScreenCaptureModel();
    screen->SelectEntireScreenSource();
    screen->SetEnableRegion(TRUE);
    screen->SetRegion(kRegion);
    RefPtr<CKeldraSourceStreamModel> stream = m_source->GetStreamModel();
    stream->SetVideoCompressor(CKeldraSourceStreamModel::DefaultVideoCompressor);
    stream->SetCaptureMode(0);
    RecordUnattended();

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

    BroadcastRecorder recorder;
    Registration recording = Observe(*m_source, &recorder);
    ASSERT_NO_FATAL_FAILURE(StartRecordingInto("Delayed.avi"));
    const DWORD started = ::GetTickCount();
    // Eight frames at one per half second: about four seconds of the session's screen.
    ASSERT_TRUE(WaitUntil([&] { return m_source->GetCapturedFrameCount() >= 8; }, kCaptureWaitMs, true));
    m_frame->SendMessage(WM_COMMAND, ID_KELDRA_CAPTURE_STOP);
    const DWORD elapsedMs = ::GetTickCount() - started;
    ASSERT_TRUE(recorder.WaitFor(CaptureCompletedMessageId, kCaptureWaitMs));
    recording.End();

    const Broadcast* completed = recorder.Last(CaptureCompletedMessageId);
    ASSERT_NE(nullptr, completed);
    // One frame per half second of the time the recording ran, give or take the frames at its ends.
    EXPECT_NEAR(elapsedMs / 500.0, completed->frames, 2.0) << completed->frames << " frames in " << elapsedMs << " ms";
}

TEST_F(CaptureOptionsCommandTest, ARegionSetInClippingIsTheFrameSizeOfTheNextRecordingFromTheFrame)
{
    RefPtr<CKeldraSourceScreenCaptureModel> screen = m_source->GetScreenCaptureModel();
    screen->SelectEntireScreenSource();
    screen->SetEnableRegion(TRUE);
    screen->SetRegion(kRegion);
    m_source->GetStreamModel()->SetVideoCompressor(CKeldraSourceStreamModel::DefaultVideoCompressor);
    m_source->GetStreamModel()->SetCaptureMode(0);
    m_settings->SetMinimizeOnCaptureStart(FALSE);
    m_settings->SetWaitBeforeCapture(FALSE);
    m_settings->SetWarnLargePreview(FALSE);

    // 128 x 96 pixels away from the screen's corner, typed edge by edge.
    const struct
    {
        int id;
        const char* text;
    } edges[] = {{IDC_KELDRA_CLIPPING_LEFT, "16"},
                 {IDC_KELDRA_CLIPPING_TOP, "16"},
                 {IDC_KELDRA_CLIPPING_RIGHT, "144"},
                 {IDC_KELDRA_CLIPPING_BOTTOM, "112"}};
    DialogDriver driver;
    driver.Expect(
        [&](DriverWindow& w) {
            for (const auto& edge : edges)
                SendMessageA(GetDlgItem(w.Item(edge.id), kEdgeEditId), WM_SETTEXT, 0,
                             reinterpret_cast<LPARAM>(edge.text));
            w.Click(IDOK);
        },
        kClipping);
    driver.Start();
    m_frame->SendMessage(WM_COMMAND, ID_KELDRA_SOURCE_CLIPPING);
    ASSERT_EQ("", driver.Finish());

    BroadcastRecorder recorder;
    Registration recording = Observe(*m_source, &recorder);
    ASSERT_NO_FATAL_FAILURE(StartRecordingInto("Region.avi"));
    // About two seconds of the region.
    ASSERT_TRUE(
        WaitUntil([&] { return RecordedTime(m_source->GetCaptureControl().Get()) > 2.0; }, kCaptureWaitMs, true));
    m_frame->SendMessage(WM_COMMAND, ID_KELDRA_CAPTURE_STOP);
    ASSERT_TRUE(recorder.WaitFor(CaptureCompletedMessageId, kCaptureWaitMs));
    recording.End();

    RefPtr<CKeldraMediaInfo> info(new CKeldraMediaInfo);
    info->SetSourceFile(PathOf("Region.avi"));
    ASSERT_GT(info->GetVideoFrameCount(), 0);
    LONG width = 0;
    LONG height = 0;
    ASSERT_HRESULT_SUCCEEDED(info->GetMediaInfoObject()->get_FrameWidth(&width));
    ASSERT_HRESULT_SUCCEEDED(info->GetMediaInfoObject()->get_FrameHeight(&height));
    EXPECT_EQ(128, width);
    EXPECT_EQ(96, height);
}

TEST_F(CaptureOptionsCommandTest, TheChoicesMadeInTheDialogsComeBackAfterARestart)
{
    // No question about the compressor picked.
    m_settings->SetWarnUnstableCompressors(FALSE);
    // The filter keeps its settings machine-wide from one program to the next: the case starts
    // from the actual cursor and a rate it does not choose, whatever an earlier program left.
    RefPtr<CKeldraSourceScreenCaptureModel> screen = m_source->GetScreenCaptureModel();
    screen->SetCursorOption(CKeldraSourceScreenCaptureModel::ActualCursor);
    screen->SetCaptureFrameRate(kStartFrameRate);
    screen.Reset();
    const std::map<std::string, std::string> before = ShowChoices(false);
    const std::map<std::string, std::string> chosen = ShowChoices(true);
    ASSERT_EQ(kTimeDelayMode, m_source->GetStreamModel()->GetCaptureMode());
    ASSERT_DOUBLE_EQ(0.5, m_source->GetStreamModel()->GetFrameDelay());
    ASSERT_EQ('S', m_settings->GetStartStopHotkeyKey());
    ASSERT_EQ(kCursorPicture, m_source->GetScreenCaptureModel()->GetCursorIcon());
    const CString audioDevice = m_source->GetAudioDeviceName();

    Restart();
    EXPECT_EQ('S', m_settings->GetStartStopHotkeyKey());
    EXPECT_EQ(kCursorPicture, m_source->GetScreenCaptureModel()->GetCursorIcon());
    EXPECT_STREQ(audioDevice, m_source->GetAudioDeviceName());
    const std::map<std::string, std::string> after = ShowChoices(false);
    for (const Choice& choice : kChoices)
    {
        SCOPED_TRACE(choice.name);
        EXPECT_NE(before.at(choice.name), chosen.at(choice.name)) << "the case changed nothing";
        EXPECT_EQ(chosen.at(choice.name), after.at(choice.name));
    }
}
