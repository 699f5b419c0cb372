// The main frame's commands on the real application object, models, toolkit and filters: the menu
// and tool-bar states through a recording, the start confirmations with their check boxes, and
// the texts of a failed start on a capture control whose start answers are scripted, and the
// global hot keys pressed from another process.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CForwardingCapture.h"
#include "CKeldraApp.h"
#include "CKeldraDrawingPadWnd.h"
#include "KeldraStatusRules.h"
#include "CKeldraMainFrame.h"
#include "KeldraJoinResources.h"
#include "CKeldraSourcePreviewModel.h"
#include "CKeldraSourceScreenCaptureModel.h"
#include "CKeldraSourceStreamModel.h"
#include "CKeldraHotkeyMessage.h"
#include "CVxHRFailedException.h"
#include "CVxObserverDispatcher.h"
#include "DialogDriver.h"
#include "DrawingPadWait.h"
#include "KeldraCaptureHelpers.h"
#include "KeldraFrameTexts.h"
#include "KeldraMessageIds.h"
#include "KeldraDialogsResources.h"
#include "KeldraShellResources.h"
#include "KfwMessages.h"
#include "MessageWatch.h"
#include "ModelTestSupport.h"
#include "PlayerPanes.h"
#include "FrameFixture.h"
#include "Registration.h"
#include "ScrKscrDecoding.h"
#include "ShellTestSupport.h"
#include "VxUiResources.h"
#include "VxHotKeys.h"
#include "WaitUntil.h"

namespace {

const DWORD kCaptureWaitMs = 20000;
const RECT kRegion = {0, 0, 64, 48};
const int kCheckBoxId = 1024;
// Positions in the main menu.
const int kFileMenu = 0;
const int kViewMenu = 1;
const int kPreviewMenu = 2;
const int kCaptureMenu = 3;
const int kSourceMenu = 4;
const int kToolsMenu = 5;
const int kIdle = -1;
// The stroke the hot-key test draws on the pad, inside the recorded region.
const int kStrokeFrom = 8;
const int kStrokeTo = 56;
const int kStrokeY = 24;
const int kStrokeWidth = 5;
const COLORREF kStrokeColor = RGB(0x10, 0xE0, 0x30);

bool Near(int a, int b)
{
    return a - b <= 8 && b - a <= 8;
}

// The points along the stroke and across its width that the pen must cover.
std::vector<POINT> StrokePoints()
{
    std::vector<POINT> points;
    for (int x = kStrokeFrom + 4; x <= kStrokeTo - 4; x += 8)
        points.push_back({x, kStrokeY});
    points.push_back({32, kStrokeY - kStrokeWidth / 2});
    points.push_back({32, kStrokeY + kStrokeWidth / 2});
    return points;
}

bool StrokeOnScreen()
{
    HDC screen = ::GetDC(nullptr);
    bool on = true;
    for (const POINT& p : StrokePoints())
        on = on && ::GetPixel(screen, p.x, p.y) == kStrokeColor;
    ::ReleaseDC(nullptr, screen);
    return on;
}

// A decoded 24-bit picture (bottom-up rows of BGR, each row a multiple of four bytes) that shows
// the pen along the whole stroke.
bool StrokeInPicture(const std::vector<BYTE>& picture, int width, int height)
{
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
    for (const POINT& p : StrokePoints())
    {
        const size_t at = static_cast<size_t>(height - 1 - p.y) * stride + static_cast<size_t>(p.x) * 3;
        if (p.y >= height || p.x >= width || at + 3 > picture.size())
            return false;
        if (!Near(picture[at], GetBValue(kStrokeColor)) || !Near(picture[at + 1], GetGValue(kStrokeColor)) ||
            !Near(picture[at + 2], GetRValue(kStrokeColor)))
            return false;
    }
    return true;
}

// A capture control that forwards to the toolkit's, except that it counts its stops and, when a
// start result is scripted, takes every target format and start mode (the session has no ASF
// writer: the toolkit records the format it has) and fails its start with that result.
class ScriptedCapture : public CForwardingCapture
{
public:
    explicit ScriptedCapture(IVexoraCapture* pReal) : CForwardingCapture(pReal) {}
    HRESULT STDMETHODCALLTYPE Start(LONG mode) override
    {
        return startResult == S_OK ? Real()->Start(mode) : startResult;
    }
    HRESULT STDMETHODCALLTYPE Stop() override
    {
        ++stops;
        return Real()->Stop();
    }
    HRESULT STDMETHODCALLTYPE CanCaptureInMode(LONG mode, VARIANT_BOOL* pCan) override
    {
        if (startResult == S_OK)
            return Real()->CanCaptureInMode(mode, pCan);
        *pCan = VARIANT_TRUE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_TargetFormat(LONG* pFormat) override
    {
        if (startResult == S_OK)
            return Real()->get_TargetFormat(pFormat);
        *pFormat = targetFormat;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_TargetFormat(LONG format) override
    {
        if (startResult == S_OK)
            return Real()->put_TargetFormat(format);
        targetFormat = format;
        return S_OK;
    }
    HRESULT startResult = S_OK;
    LONG targetFormat = 0;
    int stops = 0;
};

// Called by the platform for each child window, with its own calling convention: keeps the text of
// the first rich edit control.
BOOL CALLBACK ReadRichText(HWND child, LPARAM data)
{
    char name[64] = "";
    ::GetClassNameA(child, name, sizeof name);
    if (std::string(name).rfind("RichEdit", 0) != 0)
        return TRUE;
    char buffer[2048] = "";
    ::GetWindowTextA(child, buffer, sizeof buffer);
    *reinterpret_cast<std::string*>(data) = buffer;
    return FALSE;
}

// The text of the message box with a check box, shown in a rich edit control.
std::string RichText(const DriverWindow& w)
{
    std::string text;
    ::EnumChildWindows(w.Handle(), ReadRichText, reinterpret_cast<LPARAM>(&text));
    return text;
}

struct DescendantSearch
{
    int id;
    HWND found;
};

// Called by the platform for each descendant window, with its own calling convention.
BOOL CALLBACK FindDescendantById(HWND child, LPARAM data)
{
    DescendantSearch* s = reinterpret_cast<DescendantSearch*>(data);
    if (::GetDlgCtrlID(child) != s->id)
        return TRUE;
    s->found = child;
    return FALSE;
}

HWND FindDescendant(HWND parent, int id)
{
    DescendantSearch search = {id, nullptr};
    ::EnumChildWindows(parent, FindDescendantById, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The commands taken from the thread's queue for one window, as the message loop takes them.
class PostedCommands
{
public:
    explicit PostedCommands(HWND window)
        : m_watch(MessageWatch::Taken, [this, window](const MSG& msg) {
              if (msg.hwnd == window && msg.message == WM_COMMAND)
                  m_ids.push_back(LOWORD(msg.wParam));
          })
    {
    }

    bool Hooked() const { return m_watch.Hooked(); }
    std::vector<UINT> Take()
    {
        std::vector<UINT> ids;
        ids.swap(m_ids);
        return ids;
    }

private:
    std::vector<UINT> m_ids;
    MessageWatch m_watch;
};

// What one window went through, in order: hidden ('h'), shown ('s'), minimised ('m').
class ShowWatch
{
public:
    explicit ShowWatch(HWND window)
        : m_watch(MessageWatch::Sent, [this, window](const MSG& msg) {
              if (msg.hwnd != window)
                  return;
              if (msg.message == WM_SHOWWINDOW)
                  m_steps += msg.wParam ? 's' : 'h';
              else if (msg.message == WM_SIZE && msg.wParam == SIZE_MINIMIZED)
                  m_steps += 'm';
          })
    {
    }

    std::string Steps() const { return m_steps; }

private:
    std::string m_steps;
    MessageWatch m_watch;
};

// Counts the hot-key window's broadcasts; the frame, observing the window before it, has taken
// each one when it is counted.
class HotkeyCounter : public stingray::foundation::IObserver
{
public:
    bool QueryGuid(REFGUID, void**) override { return false; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    void OnUpdate(stingray::foundation::ISubject*, stingray::foundation::IMessage* message) override
    {
        if (!message || message->GetTypeID() != HotkeyMessageId)
            return;
        ++received;
        padOpen = CKeldraDrawingPadWnd::GetInstance() != nullptr;
    }
    int received = 0;
    // Whether a drawing pad was up once the frame had taken the key.
    bool padOpen = false;
};

// The frame recording a small region of the screen into the selected item's file.
class FrameCommandTest : public FrameFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(FrameFixture::SetUp());
        // The frame's report after each recording runs modally; these cases leave it to the
        // report's own tests.
        m_settings->SetShowCapturingReport(FALSE);
        RecordScreenRegion(*m_source.Get(), kRegion);
        m_recording = Observe(*m_source, &m_recorder);
    }
    void TearDown() override
    {
        m_recording.End();
        FrameFixture::TearDown();
    }
    void SelectTarget(const char* name)
    {
        m_worklist->AddFile(m_folder.Path().c_str(), name);
        m_worklist->SelectOnly(m_worklist->GetCount() - 1);
    }
    void Command(UINT id) { m_frame->SendMessage(WM_COMMAND, id); }
    // Waits for the capture state; kIdle for any state but capturing and paused.
    bool WaitForState(int state)
    {
        return WaitUntil(
            [&] {
                const int current = m_source->GetCaptureState();
                if (state == kIdle)
                    return current != CKeldraSourceModel::Capturing && current != CKeldraSourceModel::Paused;
                return current == state;
            },
            kCaptureWaitMs, true);
    }

    HMENU Popup(int position) const { return ::GetSubMenu(::GetMenu(m_frame->m_hWnd), position); }
    // Asks the frame to update the popup, as it does when the popup opens.
    HMENU OpenPopup(int position) const
    {
        HMENU popup = Popup(position);
        m_frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(position, FALSE));
        return popup;
    }
    static int PositionOf(HMENU menu, UINT id)
    {
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
        {
            if (::GetMenuItemID(menu, i) == id)
                return i;
        }
        return -1;
    }
    static bool ItemEnabled(HMENU menu, UINT id)
    {
        return (::GetMenuState(menu, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
    }
    static bool ItemChecked(HMENU menu, UINT id) { return (::GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) != 0; }
    static std::string ItemText(HMENU menu, UINT id)
    {
        char text[300] = "";
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STRING;
        info.dwTypeData = text;
        info.cch = sizeof text;
        ::GetMenuItemInfoA(menu, id, FALSE, &info);
        return text;
    }
    // The button's state after the bar asked the frame, as it does at idle time.
    BYTE ButtonState(UINT barId, UINT command) const
    {
        HWND bar = FindDescendant(m_frame->m_hWnd, static_cast<int>(barId));
        if (!bar)
            return 0xFF;
        ::SendMessageA(bar, WM_IDLEUPDATECMDUI, TRUE, 0);
        return static_cast<BYTE>(::SendMessageA(bar, TB_GETSTATE, command, 0));
    }

    BroadcastRecorder m_recorder;
    Registration m_recording;
};

// The frame on a capture control that forwards to the toolkit's, with the start result scripted
// before the application is made.
class ScriptedFrameCommandTest : public FrameCommandTest
{
protected:
    void SetUp() override
    {
        m_scripted = UseCaptureControl<ScriptedCapture>();
        ASSERT_NE(nullptr, m_scripted);
        m_scripted->startResult = StartResult();
        FrameCommandTest::SetUp();
    }
    virtual HRESULT StartResult() const { return S_OK; }

    ScriptedCapture* m_scripted = nullptr;
};

TEST_F(ScriptedFrameCommandTest, MenuAndToolBarFollowTheCaptureStateAndAPostedStopWhileIdleIsIgnored)
{
    ScriptedCapture* control = m_scripted;
    // Without a selected item there is nothing to record into.
    HMENU capture = OpenPopup(kCaptureMenu);
    EXPECT_FALSE(ItemEnabled(capture, ID_KELDRA_CAPTURE_START));

    SelectTarget("Menus.avi");
    // A stop posted while idle never reaches the source model.
    const int stops = control->stops;
    m_frame->PostMessage(WM_COMMAND, ID_KELDRA_CAPTURE_STOP);
    PumpMessages();
    EXPECT_EQ(stops, control->stops);

    struct Row
    {
        const char* name;
        int state;
        bool start, stop, pause, resume, preview, source;
    };
    const Row rows[] = {
        {"idle", kIdle, true, false, false, false, true, true},
        {"capturing", CKeldraSourceModel::Capturing, false, true, true, false, false, false},
        {"paused", CKeldraSourceModel::Paused, false, true, false, true, false, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        if (row.state == CKeldraSourceModel::Capturing)
            Command(ID_KELDRA_CAPTURE_START);
        if (row.state == CKeldraSourceModel::Paused)
            Command(ID_KELDRA_CAPTURE_PAUSE);
        if (row.state != kIdle)
        {
            ASSERT_TRUE(WaitForState(row.state));
        }

        capture = OpenPopup(kCaptureMenu);
        const struct
        {
            UINT id;
            bool enabled;
            const char* text;
        } items[] = {
            {ID_KELDRA_CAPTURE_START, row.start, "&Start\tF10"},
            {ID_KELDRA_CAPTURE_STOP, row.stop, "Sto&p\tF10"},
            {ID_KELDRA_CAPTURE_PAUSE, row.pause, "Pa&use\tF8"},
            {ID_KELDRA_CAPTURE_RESUME, row.resume, "&Resume\tF8"},
            // Next frame only in a manual capture; these record continuously.
            {ID_KELDRA_CAPTURE_NEXT_FRAME, false, nullptr},
        };
        for (const auto& item : items)
        {
            SCOPED_TRACE(item.id);
            EXPECT_EQ(item.enabled, ItemEnabled(capture, item.id));
            if (item.text)
            {
                EXPECT_EQ(item.text, ItemText(capture, item.id));
            }
            // The bar shows the same state, never the hot key.
            EXPECT_EQ(item.enabled, (ButtonState(ID_KELDRA_CAPTURE_BAR, item.id) & TBSTATE_ENABLED) != 0);
        }
        EXPECT_EQ(std::string::npos, ItemText(capture, ID_KELDRA_CAPTURE_NEXT_FRAME).find("\t\t"));

        // The worklist commands wait for the recording to end; the view toggles never do.
        HMENU file = OpenPopup(kFileMenu);
        for (UINT id : {ID_KELDRA_NEW_VIDEO_RECORDING, ID_KELDRA_NEW_WORKLIST, ID_KELDRA_SAVE_WORKLIST_AS})
        {
            SCOPED_TRACE(id);
            EXPECT_EQ(row.source, ItemEnabled(file, id));
            EXPECT_EQ(row.source, (ButtonState(ID_KELDRA_WORKLIST_BAR, id) & TBSTATE_ENABLED) != 0);
        }
        EXPECT_TRUE(ItemEnabled(file, ID_KELDRA_APP_EXIT));
        HMENU bars = ::GetSubMenu(OpenPopup(kViewMenu), 1);
        m_frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(bars), 0);
        EXPECT_TRUE(ItemEnabled(bars, ID_KELDRA_VIEW_CAPTURE_BAR));
        EXPECT_TRUE(ItemChecked(bars, ID_KELDRA_VIEW_CAPTURE_BAR));

        HMENU preview = OpenPopup(kPreviewMenu);
        EXPECT_EQ(row.preview, ItemEnabled(preview, ID_KELDRA_PREVIEW_ENABLED));
        EXPECT_EQ("&Enable", ItemText(preview, ID_KELDRA_PREVIEW_ENABLED));
        EXPECT_EQ(0, ButtonState(ID_KELDRA_STANDARD_BAR, ID_KELDRA_PREVIEW_ENABLED) & TBSTATE_CHECKED);

        HMENU source = OpenPopup(kSourceMenu);
        EXPECT_EQ(row.source, ItemEnabled(source, ID_KELDRA_SOURCE_DESKTOP));
        EXPECT_TRUE(ItemChecked(source, ID_KELDRA_SOURCE_DESKTOP));
        EXPECT_FALSE(ItemChecked(source, ID_KELDRA_SOURCE_ACTIVE_WINDOW));
        EXPECT_EQ(static_cast<UINT>(PositionOf(source, ID_KELDRA_SOURCE_DESKTOP)),
                  ::GetMenuDefaultItem(source, TRUE, GMDI_USEDISABLED));

        // Every tool waits for the recording to end.
        HMENU tools = OpenPopup(kToolsMenu);
        for (UINT id : {ID_KELDRA_TOOLS_PLAYER, ID_KELDRA_TOOLS_REPLACE_AUDIO, ID_KELDRA_TOOLS_JOIN_FILES})
        {
            SCOPED_TRACE(id);
            EXPECT_EQ(row.source, ItemEnabled(tools, id));
        }
    }
    Command(ID_KELDRA_CAPTURE_STOP);
    ASSERT_TRUE(m_recorder.WaitFor(CaptureCompletedMessageId, kCaptureWaitMs));
    EXPECT_LT(stops, control->stops);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA((m_folder.Path() + "\\Menus.avi").c_str()));

    // Changed hot keys show on the menu at once.
    m_settings->SetStartStopHotkey(VK_F9, HOTKEYF_CONTROL);
    EXPECT_EQ("&Start\t" + std::string(GetHotKeyText(VK_F9, HOTKEYF_CONTROL)),
              ItemText(OpenPopup(kCaptureMenu), ID_KELDRA_CAPTURE_START));

    // With the preview on, the menu offers to disable it and the button is pressed.
    Command(ID_KELDRA_PREVIEW_ENABLED);
    ASSERT_TRUE(m_source->GetPreviewModel()->IsPreviewOn());
    EXPECT_EQ("&Disable", ItemText(OpenPopup(kPreviewMenu), ID_KELDRA_PREVIEW_ENABLED));
    EXPECT_NE(0, ButtonState(ID_KELDRA_STANDARD_BAR, ID_KELDRA_PREVIEW_ENABLED) & TBSTATE_CHECKED);
    Command(ID_KELDRA_PREVIEW_ENABLED);
    EXPECT_FALSE(m_source->GetPreviewModel()->IsPreviewOn());
}

TEST_F(FrameCommandTest, PreviewFilterAndSizeModeCommandsSetTheModelAndTickTheirItem)
{
    const UINT sizeIds[] = {ID_KELDRA_PREVIEW_FIT, ID_KELDRA_PREVIEW_STRETCH, ID_KELDRA_PREVIEW_50,
                            ID_KELDRA_PREVIEW_75,  ID_KELDRA_PREVIEW_100,     ID_KELDRA_PREVIEW_200};
    const int sizeModes[] = {0, 1, 4, 3, 2, 5};
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(sizeIds[i]);
        Command(sizeIds[i]);
        EXPECT_EQ(sizeModes[i], m_source->GetPreviewModel()->GetPreviewSizeMode());
        HMENU sizes = ::GetSubMenu(Popup(kPreviewMenu), PositionOf(Popup(kPreviewMenu), static_cast<UINT>(-1)) + 1);
        m_frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sizes), 0);
        for (UINT id : sizeIds)
            EXPECT_EQ(id == sizeIds[i], ItemChecked(sizes, id));
    }
    // The preview warns about areas larger than 640 x 383.
    RefPtr<CKeldraSourceScreenCaptureModel> screen = m_source->GetScreenCaptureModel();
    for (int height : {384, 383})
    {
        SCOPED_TRACE(height);
        screen->SetRegion(RECT{0, 0, 640, height});
        EXPECT_EQ(height == 384, m_frame->IsLargeCaptureArea() != FALSE);
    }
    for (UINT id :
         {ID_KELDRA_PREVIEW_FILTER_NO_VIDEO, ID_KELDRA_PREVIEW_FILTER_NO_AUDIO, ID_KELDRA_PREVIEW_FILTER_NONE})
    {
        SCOPED_TRACE(id);
        Command(id);
        EXPECT_EQ(static_cast<int>(id - ID_KELDRA_PREVIEW_FILTER_NONE), CKeldraSourcePreviewModel::GetPreviewStreams());
    }
}

TEST_F(FrameCommandTest, WarningsAnswerAndTheirCheckBoxSwitchesThemOffWhateverTheAnswer)
{
    struct Row
    {
        const char* name;
        bool warn;
        bool tick;
        int button;
        int interleave; // ConfirmFullInterleave's answer
        int round;      // ConfirmRoundSourceBounds's answer
    };
    const Row rows[] = {
        {"Yes, warn again", true, false, 100, 1, 0}, {"No, warn again", true, false, 101, 2, 1},
        {"Yes, never again", true, true, 100, 1, 0}, {"No, never again", true, true, 101, 2, 1},
        {"switched off", false, false, 0, 1, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        for (bool interleave : {true, false})
        {
            SCOPED_TRACE(interleave ? "full interleave" : "round to four");
            if (interleave)
                m_settings->SetWarnFullInterleave(row.warn);
            else
                m_settings->SetWarnRoundToFour(row.warn);
            std::string text;
            DialogDriver driver;
            if (row.button)
            {
                driver.Expect([&](DriverWindow& w) {
                    text = RichText(w);
                    if (row.tick)
                        w.Click(kCheckBoxId);
                    w.PostClick(row.button);
                });
            }
            driver.Start();
            const int answer = interleave ? m_frame->ConfirmFullInterleave() : m_frame->ConfirmRoundSourceBounds();
            EXPECT_EQ("", driver.Finish());
            EXPECT_EQ(interleave ? row.interleave : row.round, answer);
            const BOOL warnAfter = interleave ? m_settings->GetWarnFullInterleave() : m_settings->GetWarnRoundToFour();
            EXPECT_EQ(row.warn && !row.tick, warnAfter != FALSE);
            if (row.button)
            {
                EXPECT_NE(std::string::npos,
                          text.find(interleave ? "Do you want to continue capturing?" : "Continue?"));
            }
        }
    }
}

TEST_F(FrameCommandTest, OverwritePromptOffersReuseOnlyForAviAndAnswersWithinItsMask)
{
    const CString path = (m_folder.Path() + "\\Existing.avi").c_str();
    struct Row
    {
        const char* name;
        BOOL avi;
        int button;
        bool applyToAll;
        int answer;
    };
    const Row rows[] = {
        {"AVI replace deletes first", TRUE, IDC_VX_OVERWRITE_REPLACE, false, 16},
        {"AVI reuse", TRUE, IDC_VX_OVERWRITE_SKIP, false, 32},
        {"AVI rename", TRUE, IDC_VX_OVERWRITE_RENAME, false, 4},
        {"ASF replace", FALSE, IDC_VX_OVERWRITE_REPLACE, false, 1},
        {"ASF abort", FALSE, IDC_VX_OVERWRITE_ABORT, false, 8},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        std::string caption;
        std::string message;
        bool reuseOffered = false;
        bool applyToAllOffered = true;
        DialogDriver driver;
        driver.Expect([&](DriverWindow& w) {
            caption = w.Caption();
            reuseOffered = w.Exists(IDC_VX_OVERWRITE_SKIP) && w.Visible(IDC_VX_OVERWRITE_SKIP);
            applyToAllOffered = w.Exists(IDC_VX_OVERWRITE_APPLY_ALL) && w.Visible(IDC_VX_OVERWRITE_APPLY_ALL);
            w.Click(row.button);
        });
        driver.Start();
        const int answer = m_frame->ConfirmOverwrite(path, row.avi);
        EXPECT_EQ("", driver.Finish());
        EXPECT_EQ(row.answer, answer);
        EXPECT_EQ(0, answer & ~0x13F);
        EXPECT_EQ("Overwrite", caption);
        EXPECT_EQ(row.avi != FALSE, reuseOffered);
        EXPECT_FALSE(applyToAllOffered);
    }
}

// A start that fails on an ASF target names the media player for the four failures its missing
// components cause, and for no other failure or target.
struct FailedStartRow
{
    const char* target;
    HRESULT failure;
    bool hint;
};

class FailedStartTest : public ScriptedFrameCommandTest, public ::testing::WithParamInterface<FailedStartRow>
{
protected:
    HRESULT StartResult() const override { return GetParam().failure; }
};

TEST_P(FailedStartTest, NamesTheMediaPlayerOnlyForItsFourFailuresOfAnAsfTarget)
{
    const FailedStartRow& row = GetParam();
    SCOPED_TRACE(row.target);
    AttendedBoxes attended;
    const std::string hint = "\nThis format requires Windows Media Player 9.0";
    SelectTarget(row.target);
    std::string text;
    DialogDriver driver;
    ExpectMessageBox(driver, text);
    driver.Start();
    Command(ID_KELDRA_CAPTURE_START);
    EXPECT_EQ("", driver.Finish());
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(row.hint, text.find(hint) != std::string::npos) << text;
    if (row.hint)
    {
        EXPECT_EQ(text.size(), text.find(hint) + KeldraFrameText(FrameTextNeedsMediaPlayer).GetLength());
    }
}

INSTANTIATE_TEST_SUITE_P(FrameCommandTest, FailedStartTest,
                         ::testing::Values(FailedStartRow{"Failed1.asf", static_cast<HRESULT>(0x80004005), true},
                                           FailedStartRow{"Failed2.asf", static_cast<HRESULT>(0x8007007E), true},
                                           FailedStartRow{"Failed3.asf", static_cast<HRESULT>(0xC00D0BC6), true},
                                           FailedStartRow{"Failed4.asf", static_cast<HRESULT>(0x80000008), true},
                                           FailedStartRow{"Failed5.asf", static_cast<HRESULT>(0x80070005), false},
                                           FailedStartRow{"Failed6.avi", static_cast<HRESULT>(0x80004005), false}));

// Join Files starts with the worklist's selected items when two or more are selected, else with
// every item, in worklist order.
TEST_F(FrameCommandTest, JoinFilesListsTheSelectedItemsWhenTwoAreSelectedElseEveryItem)
{
    const char* const names[] = {"a.avi", "b.avi", "c.avi", "d.avi"};
    for (const char* name : names)
        m_worklist->AddFile(m_folder.Path().c_str(), name);
    const struct
    {
        const char* name;
        std::vector<int> selected;
        std::vector<int> listed;
    } cases[] = {
        {"two selected", {3, 1}, {1, 3}},
        {"one selected", {2}, {0, 1, 2, 3}},
        {"none selected", {}, {0, 1, 2, 3}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CArray<int> flags;
        for (int i = 0; i < m_worklist->GetCount(); ++i)
            flags.Add(0);
        for (int index : c.selected)
            flags[index] = 1;
        m_worklist->SetSelection(flags);
        std::vector<std::string> expected;
        for (int index : c.listed)
            expected.push_back(m_folder.Path() + "\\" + names[index]);

        std::vector<std::string> listed;
        DialogDriver driver;
        driver.Expect(
            [&](DriverWindow& w) {
                const HWND list = w.Item(IDC_MM_JOIN_FILES);
                const int count = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
                for (int i = 0; i < count; ++i)
                {
                    char text[MAX_PATH] = {};
                    LVITEMA item = {};
                    item.pszText = text;
                    item.cchTextMax = MAX_PATH;
                    ::SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
                    listed.push_back(text);
                }
                w.Click(IDOK);
            },
            "Join Files");
        driver.Start();
        Command(ID_KELDRA_TOOLS_JOIN_FILES);
        EXPECT_EQ("", driver.Finish());
        EXPECT_EQ(listed, expected);
    }
}

// A failure that leaves the Join Files dialog (its video Properties command while no compressor
// is chosen, which the toolkit refuses) is shown in the frame's error box and goes no further:
// the frame stays usable and Join Files opens again.
TEST_F(FrameCommandTest, AFailureOfJoinFilesIsShownInTheFramesErrorBox)
{
    AttendedBoxes attended;
    std::string text;
    bool opensAgain = false;
    DialogDriver driver;
    driver.Expect(
        [&](DriverWindow& w) {
            const HWND properties = w.Item(IDC_MM_JOIN_VIDEO_PROPERTIES);
            ::PostMessageA(w.Handle(), WM_COMMAND, MAKEWPARAM(IDC_MM_JOIN_VIDEO_PROPERTIES, BN_CLICKED),
                           reinterpret_cast<LPARAM>(properties));
        },
        "Join Files");
    ExpectMessageBox(driver, text);
    driver.Expect(
        [&](DriverWindow& w) {
            opensAgain = true;
            w.Click(IDOK);
        },
        "Join Files");
    driver.Start();
    Command(ID_KELDRA_TOOLS_JOIN_FILES);
    Command(ID_KELDRA_TOOLS_JOIN_FILES);
    EXPECT_EQ("", driver.Finish());
    EXPECT_EQ(std::string(CVxHRFailedException(E_INVALIDARG).GetText()), text);
    EXPECT_TRUE(opensAgain);
    EXPECT_TRUE(m_frame->IsWindowEnabled());
}

TEST_F(FrameCommandTest, HotKeysPostTheCaptureCommandOfTheCurrentState)
{
    SelectTarget("Hotkeys.avi");
    Registration hotkeysRegistered = RegisterHotkeys(m_app);
    RefPtr<CVxHotkeyWnd> hotkeys;
    m_app.GetHotkeyWnd(hotkeys);
    HotkeyCounter relay;
    Registration relaying = Observe(*hotkeys, &relay);
    PostedCommands posted(m_frame->m_hWnd);
    ASSERT_TRUE(posted.Hooked());

    const std::pair<UINT, UINT> startStop(m_settings->GetStartStopHotkeyKey(),
                                          m_settings->GetStartStopHotkeyModifiers());
    const std::pair<UINT, UINT> pauseResume(m_settings->GetPauseResumeHotkeyKey(),
                                            m_settings->GetPauseResumeHotkeyModifiers());
    const std::pair<UINT, UINT> nextFrame(m_settings->GetCaptureFrameHotkeyKey(),
                                          m_settings->GetCaptureFrameHotkeyModifiers());
    RefPtr<CKeldraAppDrawingOptionsModel> drawing;
    m_app.GetDrawingOptionsModel(drawing);
    const std::pair<UINT, UINT> drawingKey(drawing->GetStartDrawingHotkeyKey(),
                                           drawing->GetStartDrawingHotkeyModifiers());
    drawing->SetPenWidth(kStrokeWidth);
    drawing->SetPenColor(kStrokeColor);
    struct Row
    {
        const char* name;
        std::pair<UINT, UINT> key;
        bool enabled;
        std::vector<UINT> commands;
        int stateAfter;
    };
    const Row rows[] = {
        {"pause while idle", pauseResume, true, {}, kIdle},
        {"next frame while idle", nextFrame, true, {ID_KELDRA_CAPTURE_NEXT_FRAME}, kIdle},
        {"start while a dialog is open", startStop, false, {}, kIdle},
        {"start while idle", startStop, true, {ID_KELDRA_CAPTURE_START}, CKeldraSourceModel::Capturing},
        {"pause while capturing", pauseResume, true, {ID_KELDRA_CAPTURE_PAUSE}, CKeldraSourceModel::Paused},
        {"drawing while paused", drawingKey, true, {}, CKeldraSourceModel::Paused},
        {"resume while paused", pauseResume, true, {ID_KELDRA_CAPTURE_RESUME}, CKeldraSourceModel::Capturing},
        {"pause again", pauseResume, true, {ID_KELDRA_CAPTURE_PAUSE}, CKeldraSourceModel::Paused},
        {"stop while paused", startStop, true, {ID_KELDRA_CAPTURE_STOP}, kIdle},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        m_frame->EnableWindow(row.enabled);
        const int before = relay.received;
        ASSERT_TRUE(PressKeys({row.key}));
        ASSERT_TRUE(WaitUntil([&] { return relay.received > before; }, kCaptureWaitMs, true));
        // The command was posted inside the broadcast: one more turn of the loop takes it.
        PumpMessages();
        EXPECT_EQ(row.commands, posted.Take());
        m_frame->EnableWindow(TRUE);
        if (row.stateAfter == kIdle && m_recorder.Count(CaptureStartedMessageId) > 0)
        {
            ASSERT_TRUE(m_recorder.WaitFor(CaptureCompletedMessageId, kCaptureWaitMs));
        }
        EXPECT_TRUE(WaitForState(row.stateAfter)) << m_source->GetCaptureState();
        EXPECT_FALSE(relay.padOpen);

        if (row.stateAfter == CKeldraSourceModel::Capturing && row.commands[0] == ID_KELDRA_CAPTURE_START)
        {
            // While capturing the drawing key puts the pad up over the disabled frame; pressed
            // again it takes the pad down and the frame is usable again.
            const int received = relay.received;
            ASSERT_TRUE(PressKeys({drawingKey}));
            ASSERT_TRUE(WaitUntil([&] { return relay.received > received; }, kCaptureWaitMs, true));
            EXPECT_TRUE(relay.padOpen);
            EXPECT_TRUE(posted.Take().empty());
            CKeldraDrawingPadWnd* pad = CKeldraDrawingPadWnd::GetInstance();
            ASSERT_NE(nullptr, pad);
            EXPECT_FALSE(m_frame->IsWindowEnabled());
            // The pad told the frame: the notification-area icon shows drawing.
            EXPECT_EQ(KeldraTrayDrawing, m_frame->GetTrayIcon().GetState());
            // A stroke across the recorded region shows on the screen in the chosen pen, and
            // the recording goes on long enough to take it.
            ::SendMessageA(pad->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(kStrokeFrom, kStrokeY));
            ::SendMessageA(pad->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(kStrokeTo, kStrokeY));
            ::SendMessageA(pad->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(kStrokeTo, kStrokeY));
            EXPECT_TRUE(WaitUntil([] { return StrokeOnScreen(); }, kCaptureWaitMs, true));
            const LONGLONG drawnAt = m_source->GetCaptureDurationMs();
            EXPECT_TRUE(
                WaitUntil([&] { return m_source->GetCaptureDurationMs() > drawnAt + 1000; }, kCaptureWaitMs, true));
            ASSERT_TRUE(PressKeys({drawingKey}));
            EXPECT_TRUE(WaitUntil([] { return CKeldraDrawingPadWnd::GetInstance() == nullptr; }, kCaptureWaitMs, true));
            EXPECT_TRUE(m_frame->IsWindowEnabled());
            // Closed, the icon is the recording's again.
            const int tray = m_frame->GetTrayIcon().GetState();
            EXPECT_TRUE(tray == KeldraTrayContinuous || tray == KeldraTrayContinuousBlink) << tray;
            EXPECT_EQ(CKeldraSourceModel::Capturing, m_source->GetCaptureState());
        }
    }
    relaying.End();
    hotkeysRegistered.End();
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA((m_folder.Path() + "\\Hotkeys.avi").c_str()));

    // The stroke is in the recording: some decoded frame shows the pen along it.
    ParsedAvi avi;
    std::vector<TestSample> pictures;
    const std::string path = m_folder.Path() + "\\Hotkeys.avi";
    ASSERT_TRUE(ParseAviFile(std::wstring(path.begin(), path.end()), avi));
    ASSERT_HRESULT_SUCCEEDED(DecodeKscrStream(avi, pictures));
    const int width = static_cast<int>(avi.width);
    const int height = static_cast<int>(avi.height);
    bool recorded = false;
    for (const TestSample& picture : pictures)
    {
        recorded = recorded || StrokeInPicture(picture.data, width, height);
    }
    EXPECT_TRUE(recorded) << pictures.size() << " frames, none with the stroke";
}

struct StartShowRow
{
    const char* target;
    BOOL minimise;
    BOOL activateAfter;
    bool iconicWhileRecording;
    bool iconicAfter;
};

class StartShowTest : public FrameCommandTest, public ::testing::WithParamInterface<StartShowRow>
{
};

TEST_P(StartShowTest, StartingHidesAndMinimisesTheFrameWhenTheSettingsSay)
{
    const StartShowRow& row = GetParam();
    SCOPED_TRACE(row.target);
    m_settings->SetWaitBeforeCapture(FALSE);
    m_settings->SetMinimizeOnCaptureStart(row.minimise);
    m_settings->SetActivateAfterCapture(row.activateAfter);
    SelectTarget(row.target);
    ShowWatch watch(m_frame->m_hWnd);
    Command(ID_KELDRA_CAPTURE_START);
    ASSERT_TRUE(WaitForState(CKeldraSourceModel::Capturing));
    // Hidden first, then minimised: the frame is out of the recorded picture before it starts.
    const std::string steps = watch.Steps();
    EXPECT_EQ(row.minimise, !steps.empty() && steps[0] == 'h') << steps;
    EXPECT_EQ(row.minimise, steps.find('m') != std::string::npos) << steps;
    EXPECT_EQ(row.iconicWhileRecording, m_frame->IsIconic() != FALSE);
    Command(ID_KELDRA_CAPTURE_STOP);
    ASSERT_TRUE(m_recorder.WaitFor(CaptureCompletedMessageId, kCaptureWaitMs));
    EXPECT_EQ(row.iconicAfter, m_frame->IsIconic() != FALSE);
}

INSTANTIATE_TEST_SUITE_P(FrameCommandTest, StartShowTest,
                         ::testing::Values(StartShowRow{"Stays.avi", FALSE, FALSE, false, false},
                                           StartShowRow{"Minimised.avi", TRUE, FALSE, true, true},
                                           StartShowRow{"Back.avi", TRUE, TRUE, true, false}));

// A user presses the drawing key's chord one key after another. Its first key closes the pad, as
// any key does, before its last key fires the hot key on a frame that is usable again: that hot
// key is the close the user asked for and opens no new pad. A key of another press (one outside
// the chord, or the chord's modifier released and pressed again) left the pad closed already, and
// the hot key then opens one. The keys the user holds are the thread's key state; the hot key
// comes as the system hands it to the hot-key window.
TEST_F(FrameCommandTest, TheDrawingKeyPressedKeyByKeyClosesThePadItsFirstKeyClosed)
{
    m_settings->SetWaitBeforeCapture(FALSE);
    m_settings->SetMinimizeOnCaptureStart(FALSE);
    SelectTarget("KeyByKey.avi");
    RefPtr<CVxHotkeyWnd> hotkeys;
    m_app.GetHotkeyWnd(hotkeys);
    ASSERT_TRUE(hotkeys);
    RefPtr<CKeldraAppDrawingOptionsModel> drawing;
    m_app.GetDrawingOptionsModel(drawing);
    const UINT key = drawing->GetStartDrawingHotkeyKey();
    const UINT modifiers = drawing->GetStartDrawingHotkeyModifiers();
    ASSERT_EQ(static_cast<UINT>(HOTKEYF_CONTROL | HOTKEYF_SHIFT), modifiers);
    const auto pressDrawingKey = [&] {
        hotkeys->SendMessage(WM_HOTKEY, drawing->GetHotkeyId(), MAKELPARAM(HotKeyModifiersToRegister(modifiers), key));
    };
    Command(ID_KELDRA_CAPTURE_START);
    ASSERT_TRUE(WaitForState(CKeldraSourceModel::Capturing));
    BYTE released[256] = {};
    ASSERT_TRUE(::GetKeyboardState(released));
    Registration keysUp([&] { ::SetKeyboardState(released); });

    const struct
    {
        const char* what;
        UINT closingKey;
        bool releasedBeforeTheChord;
        bool opensAPad;
    } rows[] = {
        {"Ctrl, the chord's first key", VK_CONTROL, false, false},
        {"Shift, the chord's first key", VK_SHIFT, false, false},
        {"Shift alone, released before the chord", VK_SHIFT, true, true},
        {"Esc, released before the chord", VK_ESCAPE, true, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        ::SetKeyboardState(released);
        pressDrawingKey();
        CKeldraDrawingPadWnd* pad = CKeldraDrawingPadWnd::GetInstance();
        ASSERT_NE(nullptr, pad);
        ASSERT_FALSE(m_frame->IsWindowEnabled());
        // The keys as the thread sees them: a press sets the high bit and flips the low one.
        BYTE keys[256];
        std::copy(std::begin(released), std::end(released), std::begin(keys));
        const auto press = [&](UINT vk) { keys[vk] = static_cast<BYTE>(0x80 | ((keys[vk] & 0x01) ^ 0x01)); };
        press(row.closingKey);
        ASSERT_TRUE(::SetKeyboardState(keys));
        pad->PostMessage(WM_KEYDOWN, row.closingKey, 1);
        ASSERT_TRUE(DrawingPadGone(kCaptureWaitMs));
        ASSERT_TRUE(m_frame->IsWindowEnabled());
        if (row.releasedBeforeTheChord)
            keys[row.closingKey] &= 0x01;
        for (UINT vk : {VK_CONTROL, VK_SHIFT})
        {
            if (!(keys[vk] & 0x80))
                press(vk);
        }
        ASSERT_TRUE(::SetKeyboardState(keys));
        pressDrawingKey();
        pad = CKeldraDrawingPadWnd::GetInstance();
        EXPECT_EQ(row.opensAPad, pad != nullptr);
        // As the user sees it: a pad over the screen and the frame disabled beneath it.
        EXPECT_EQ(row.opensAPad, ::FindWindowA("KeldraDrawingPadWnd", nullptr) != nullptr);
        EXPECT_EQ(row.opensAPad, !m_frame->IsWindowEnabled());
        if (pad)
        {
            pad->PostMessage(WM_CLOSE);
            ASSERT_TRUE(DrawingPadGone(kCaptureWaitMs));
        }
    }
    keysUp.End();
    Command(ID_KELDRA_CAPTURE_STOP);
    ASSERT_TRUE(m_recorder.WaitFor(CaptureCompletedMessageId, kCaptureWaitMs));
}

TEST_F(FrameCommandTest, StartFromTheToolBarStopWithTheHotKeyAndPlayFromTheReport)
{
    m_settings->SetWaitBeforeCapture(FALSE);
    m_settings->SetMinimizeOnCaptureStart(FALSE);
    SelectTarget("Report.avi");
    Registration hotkeysRegistered = RegisterHotkeys(m_app);

    // Start as the tool bar's button sends it.
    HWND captureBar = FindDescendant(m_frame->m_hWnd, ID_KELDRA_CAPTURE_BAR);
    ASSERT_NE(nullptr, captureBar);
    ASSERT_NE(0, ButtonState(ID_KELDRA_CAPTURE_BAR, ID_KELDRA_CAPTURE_START) & TBSTATE_ENABLED);
    m_frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_KELDRA_CAPTURE_START, BN_CLICKED),
                         reinterpret_cast<LPARAM>(captureBar));
    ASSERT_TRUE(WaitForState(CKeldraSourceModel::Capturing));
    ASSERT_TRUE(WaitUntil([&] { return m_recorder.Count(CaptureProgressMessageId) >= 3; }, kCaptureWaitMs, true));

    // The report opens inside the completion's broadcast; its Play runs the player on the
    // recording, then both are closed. Its Help shows the report's topic.
    m_settings->SetShowCapturingReport(TRUE);
    HelpRecorder help;
    HWND report = nullptr;
    std::string file;
    bool playing = false;
    DialogDriver driver;
    driver.Expect(
        [&](DriverWindow& w) {
            report = w.Handle();
            file = w.Text(IDC_KELDRA_REPORT_FILE);
            w.Click(IDC_KELDRA_HELP);
            w.PostClick(IDC_KELDRA_REPORT_PLAY);
        },
        "Capturing Report");
    driver.Expect([&](DriverWindow& w) {
        playing = WaitUntil([&] { return PlayerStateText(w.Handle()) == "Playing"; }, kCaptureWaitMs);
        w.Close();
        WaitUntil([&] { return !::IsWindow(w.Handle()); }, kCaptureWaitMs);
        ::PostMessageA(report, WM_COMMAND, IDCANCEL, 0);
    });
    driver.Start();
    ASSERT_TRUE(PressKeys({{m_settings->GetStartStopHotkeyKey(), m_settings->GetStartStopHotkeyModifiers()}}));
    ASSERT_TRUE(m_recorder.WaitFor(CaptureCompletedMessageId, kCaptureWaitMs)) << "the hot key did not stop it";
    EXPECT_EQ("", driver.Finish());
    hotkeysRegistered.End();
    EXPECT_EQ(m_folder.Path() + "\\Report.avi", file);
    EXPECT_TRUE(playing) << "the report's Play did not play the recording";
    // The report's Help is context help of its topic.
    const std::vector<std::pair<UINT, DWORD_PTR>> topics = {{CKeldraHtmlHelp::kHelpContext, 5641}};
    EXPECT_EQ(topics, HelpRecorder::calls);
    EXPECT_TRUE(WaitForState(kIdle));
}

} // namespace

TEST_F(FrameCommandTest, ReplaceAudioHoldsThePreviewWithItsNoticeAndStoresTheWarningFlagBack)
{
    {
        // The session's first sound device becomes the source's.
        RefPtr<IVexoraCapture> control;
        ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraCapture, nullptr, CLSCTX_INPROC_SERVER,
                                                  IID_IVexoraCapture, reinterpret_cast<void**>(control.Receive())));
        ASSERT_TRUE(SelectFirstAudioCaptureDevice(control.Get())) << "the session offers no sound device";
        m_source->SetAudioDevice(GetCaptureAudioDeviceName(control.Get()));
    }
    ASSERT_TRUE(m_source->IsAudioAvailable());
    Command(ID_KELDRA_PREVIEW_ENABLED);
    ASSERT_TRUE(m_source->GetPreviewModel()->IsPreviewOn());
    m_settings->SetNotifyPreviewDisabled(TRUE);
    m_settings->SetAudioReplacerSettings(0);

    std::string notice, caption;
    bool previewOnDuringReplacer = true;
    DialogDriver driver;
    driver.Expect([&](DriverWindow& w) {
        notice = RichText(w);
        w.Click(kCheckBoxId);
        w.PostClick(102);
    });
    driver.Expect(
        [&](DriverWindow& w) {
            caption = w.Caption();
            previewOnDuringReplacer = m_source->GetPreviewModel()->IsPreviewRunning() != FALSE;
            w.Close();
        },
        "Replace Audio");
    driver.Start();
    Command(ID_KELDRA_TOOLS_REPLACE_AUDIO);
    EXPECT_EQ("", driver.Finish());
    EXPECT_EQ(std::string(KeldraFrameText(FrameTextPreviewOffForAudio)), notice);
    EXPECT_EQ("Replace Audio", caption);
    EXPECT_FALSE(previewOnDuringReplacer);
    // The preview runs again, the notice is off and the replacer's flag came back unchanged.
    EXPECT_TRUE(m_source->GetPreviewModel()->IsPreviewOn());
    EXPECT_FALSE(m_settings->GetNotifyPreviewDisabled());
    EXPECT_EQ(0, m_settings->GetAudioReplacerSettings());

    // With the notice off and the preview off nothing is asked and nothing is held.
    Command(ID_KELDRA_PREVIEW_ENABLED);
    DialogDriver quiet;
    quiet.Expect([&](DriverWindow& w) { w.Close(); }, "Replace Audio");
    quiet.Start();
    Command(ID_KELDRA_TOOLS_REPLACE_AUDIO);
    EXPECT_EQ("", quiet.Finish());
    EXPECT_FALSE(m_source->GetPreviewModel()->IsPreviewOn());
}

// A failure of Replace Audio (the replacer cannot create its play control) is told in the
// replacer's box and then in the frame's error box (text 0: the failure has no text); nothing
// leaves the handler, the preview runs on and Replace Audio opens again.
TEST_F(FrameCommandTest, AFailureOfReplaceAudioIsShownInTheFramesErrorBox)
{
    Command(ID_KELDRA_PREVIEW_ENABLED);
    ASSERT_TRUE(m_source->GetPreviewModel()->IsPreviewOn());
    AttendedBoxes attended;
    std::string replacerText, frameText;
    bool opensAgain = false;
    {
        const RefusedClass refused(CLSID_VexoraPlay);
        ASSERT_TRUE(refused.Refuses());
        DialogDriver driver;
        driver.Expect(
            [&](DriverWindow& w) {
                replacerText = w.Text(kMessageBoxTextId);
                w.Click(IDOK);
            },
            "Replace Audio");
        ExpectMessageBox(driver, frameText);
        driver.Start();
        Command(ID_KELDRA_TOOLS_REPLACE_AUDIO);
        EXPECT_EQ("", driver.Finish());
    }
    DialogDriver again;
    again.Expect(
        [&](DriverWindow& w) {
            opensAgain = true;
            w.Close();
        },
        "Replace Audio");
    again.Start();
    Command(ID_KELDRA_TOOLS_REPLACE_AUDIO);
    EXPECT_EQ("", again.Finish());
    EXPECT_EQ("Can't instantiate player library.", replacerText);
    EXPECT_EQ(std::string(KeldraFrameText(FrameTextUnknownError)), frameText);
    EXPECT_TRUE(m_source->GetPreviewModel()->IsPreviewOn());
    EXPECT_TRUE(opensAgain);
    EXPECT_TRUE(m_frame->IsWindowEnabled());
}
