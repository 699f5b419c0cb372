// Help in the tools the frame runs: the Help buttons and menu item of Join Files and Replace Audio
// (the framework's help command, which only the application handles) and F1 with the focus in a
// tool's control each open the tool's own topic; F1 in the program's own dialogs too. The Help
// button of the Capture Options and File Information sheets, clicked with the mouse, opens the
// active page's topic.
#include <gtest/gtest.h>
#include <windows.h>

#include <prsht.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

// The frame first: the capture models bring the DirectShow headers, whose macros would rewrite
// the framework's window class.
#include "FrameFixture.h"

#include "CKeldraHtmlHelp.h"
#include "CKeldraItemModel.h"
#include "CKeldraSourceScreenCaptureModel.h"
#include "DialogDriver.h"
#include "KeldraDialogsResources.h"
#include "KeldraJoinResources.h"
#include "KeldraMessageIds.h"
#include "KeldraReplacerResources.h"
#include "KeldraShellResources.h"
#include "ModelTestSupport.h"
#include "Registration.h"
#include "ShellTestSupport.h"
#include "WaitUntil.h"

namespace {

// The help file's topics (join_files, replace_audio, replacer_settings, source_options).
const DWORD_PTR kJoinFilesTopic = 5534;
const DWORD_PTR kReplaceAudioTopic = 5659;
const DWORD_PTR kReplacerSettingsTopic = 5628;
const DWORD_PTR kSourceOptionsTopic = 5574;
// The pages of the two sheets (general_options, output_format, audio_options, drawing_options,
// file_information).
const DWORD_PTR kGeneralOptionsTopic = 5505;
const DWORD_PTR kOutputFormatTopic = 5518;
const DWORD_PTR kAudioOptionsTopic = 5525;
const DWORD_PTR kDrawingTopic = 5529;
const DWORD_PTR kFileInformationTopic = 5606;
const DWORD kWaitMs = 15000;

typedef std::vector<std::pair<UINT, DWORD_PTR>> HelpCalls;

class ToolHelpTest : public FrameFixture
{
protected:
    void Command(UINT id) { m_frame->SendMessage(WM_COMMAND, id); }
};

// Moves the focus to a control of the driven dialog, as a click or Tab would.
bool FocusControl(DriverWindow& w, int id)
{
    const HWND control = w.Item(id);
    ::PostMessageA(w.Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    return control && WaitUntil([&] { return w.Focus() == control; }, kWaitMs);
}

TEST_F(ToolHelpTest, TheHelpButtonsAndMenuItemOfTheToolsOpenTheirTopics)
{
    HelpRecorder help;
    HelpCalls joinCalls;
    DialogDriver join;
    join.Expect(
        [&](DriverWindow& w) {
            w.Click(IDC_MM_JOIN_HELP);
            joinCalls = HelpRecorder::calls;
            w.Click(IDOK);
        },
        "Join Files");
    join.Start();
    Command(ID_KELDRA_TOOLS_JOIN_FILES);
    EXPECT_EQ("", join.Finish());
    EXPECT_EQ(HelpCalls({{CKeldraHtmlHelp::kHelpContext, kJoinFilesTopic}}), joinCalls);

    HelpRecorder::calls.clear();
    HelpCalls menuCalls;
    HelpCalls settingsCalls;
    HWND replacer = nullptr;
    DialogDriver replace;
    replace.Expect(
        [&](DriverWindow& w) {
            replacer = w.Handle();
            // The Help menu item, as the menu sends it.
            ::SendMessageA(w.Handle(), WM_COMMAND, MAKEWPARAM(ID_MMAUDIOREPLACER_HELP, 0), 0);
            menuCalls = HelpRecorder::calls;
            HelpRecorder::calls.clear();
            ::PostMessageA(w.Handle(), WM_COMMAND, MAKEWPARAM(ID_MMAUDIOREPLACER_SETTINGS, 0), 0);
        },
        "Replace Audio");
    replace.Expect(
        [&](DriverWindow& w) {
            w.Click(ID_MMAUDIOREPLACER_HELP);
            settingsCalls = HelpRecorder::calls;
            w.Click(IDCANCEL);
            WaitUntil([&] { return !::IsWindow(w.Handle()); }, kWaitMs);
            ::PostMessageA(replacer, WM_CLOSE, 0, 0);
        },
        "Settings");
    replace.Start();
    Command(ID_KELDRA_TOOLS_REPLACE_AUDIO);
    EXPECT_EQ("", replace.Finish());
    EXPECT_EQ(HelpCalls({{CKeldraHtmlHelp::kHelpContext, kReplaceAudioTopic}}), menuCalls);
    EXPECT_EQ(HelpCalls({{CKeldraHtmlHelp::kHelpContext, kReplacerSettingsTopic}}), settingsCalls);
}

// F1 is WM_HELP help: the control with the focus and the dialog's topic.
TEST_F(ToolHelpTest, F1InADialogOpensItsTopicForTheFocusedControl)
{
    const struct
    {
        UINT command;
        const char* caption;
        int control;
        DWORD_PTR topic;
    } cases[] = {
        {ID_KELDRA_TOOLS_JOIN_FILES, "Join Files", IDC_MM_JOIN_DESTINATION, kJoinFilesTopic},
        {ID_KELDRA_SOURCE_OPTIONS, "Source Options", IDC_KELDRA_SOURCE_FRAME_RATE, kSourceOptionsTopic},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.caption);
        HelpRecorder help;
        bool focused = false;
        ::testing::AssertionResult pressed = ::testing::AssertionFailure() << "no key was pressed";
        bool shown = false;
        DialogDriver driver;
        driver.Expect(
            [&](DriverWindow& w) {
                focused = FocusControl(w, c.control);
                pressed = PressKeys({{VK_F1, 0}});
                shown = WaitUntil([] { return !HelpRecorder::calls.empty(); }, kWaitMs);
                w.Click(IDOK);
            },
            c.caption);
        driver.Start();
        Command(c.command);
        EXPECT_EQ("", driver.Finish());
        EXPECT_TRUE(focused);
        EXPECT_TRUE(pressed);
        EXPECT_TRUE(shown);
        EXPECT_EQ(HelpCalls({{CKeldraHtmlHelp::kWmHelpHelp, c.topic}}), HelpRecorder::calls);
        EXPECT_EQ(std::vector<DWORD>({static_cast<DWORD>(c.control)}), HelpRecorder::controls);
    }
}

// The Help button of each page of the two sheets, clicked with the mouse: the system enables it
// only on a page that allows help, and a click asks the application for the page's topic.
TEST_F(ToolHelpTest, TheSheetsHelpButtonOpensEachPagesTopic)
{
    // A short recording from the frame of a small region: an item whose file the sheet reads.
    RefPtr<CKeldraSourceScreenCaptureModel> screen = m_source->GetScreenCaptureModel();
    const RECT region = {0, 0, 64, 48};
    screen->SelectEntireScreenSource();
    screen->SetEnableRegion(TRUE);
    screen->SetRegionLeft(region.left);
    screen->SetRegionTop(region.top);
    screen->SetRegionRight(region.right);
    screen->SetRegionBottom(region.bottom);
    screen->SetRegion(region);
    RecordUnattended();
    const int item = Worklist().AddFile(m_folder.Path().c_str(), "help.avi");
    Worklist().SelectOnly(item);
    BroadcastRecorder recorder;
    Registration recording = Observe(*m_source, &recorder);
    Command(ID_KELDRA_CAPTURE_START);
    const bool recorded = WaitUntil([&] { return recorder.Count(CaptureProgressMessageId) >= 3; }, kWaitMs, true);
    Command(ID_KELDRA_CAPTURE_STOP);
    const bool completed = recorder.WaitFor(CaptureCompletedMessageId, kWaitMs);
    recording.End();
    ASSERT_TRUE(recorded && completed) << "no recording";
    const struct
    {
        const char* caption;
        std::function<void()> open;
        std::vector<DWORD_PTR> topics;
    } sheets[] = {
        {"Capture Options",
         [&] { Command(ID_KELDRA_CAPTURE_OPTIONS); },
         {kGeneralOptionsTopic, kOutputFormatTopic, kAudioOptionsTopic, kDrawingTopic}},
        {"File Information",
         [&] { Worklist().GetItem(item)->ShowProperties(m_frame.get()); },
         {kFileInformationTopic, kFileInformationTopic, kFileInformationTopic}},
    };
    for (const auto& sheet : sheets)
    {
        SCOPED_TRACE(sheet.caption);
        HelpRecorder help;
        std::vector<bool> enabled;
        std::vector<HelpCalls> calls;
        DialogDriver driver;
        driver.Expect(
            [&](DriverWindow& w) {
                for (size_t page = 0; page < sheet.topics.size(); ++page)
                {
                    ::SendMessageA(w.Handle(), PSM_SETCURSEL, page, 0);
                    HelpRecorder::calls.clear();
                    enabled.push_back(w.Enabled(IDHELP));
                    // A disabled button takes no click: nothing to wait for.
                    if (enabled.back() && ClickWithMouse(w.Item(IDHELP)))
                        WaitUntil([] { return !HelpRecorder::calls.empty(); }, kWaitMs);
                    calls.push_back(HelpRecorder::calls);
                }
                w.PostClick(IDCANCEL);
            },
            sheet.caption);
        driver.Start();
        sheet.open();
        EXPECT_EQ("", driver.Finish());
        ASSERT_EQ(sheet.topics.size(), calls.size());
        for (size_t page = 0; page < calls.size(); ++page)
        {
            SCOPED_TRACE(testing::Message() << "page " << page);
            EXPECT_TRUE(enabled[page]) << "the Help button is disabled";
            EXPECT_EQ(HelpCalls({{CKeldraHtmlHelp::kHelpContext, sheet.topics[page]}}), calls[page]);
        }
    }
}

} // namespace
