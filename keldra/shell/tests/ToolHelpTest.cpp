// Help in the tools the frame runs: the Help buttons and menu item of Join Files and Replace Audio
// (the framework's help command, which only the application handles) and F1 with the focus in a
// tool's control each open the tool's own topic; F1 in the program's own dialogs too.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "CKeldraHtmlHelp.h"
#include "DialogDriver.h"
#include "FrameFixture.h"
#include "KeldraDialogsResources.h"
#include "KeldraJoinResources.h"
#include "KeldraReplacerResources.h"
#include "KeldraShellResources.h"
#include "ShellTestSupport.h"
#include "WaitUntil.h"

namespace {

// The help file's topics (join_files, replace_audio, replacer_settings, source_options).
const DWORD_PTR kJoinFilesTopic = 5534;
const DWORD_PTR kReplaceAudioTopic = 5659;
const DWORD_PTR kReplacerSettingsTopic = 5628;
const DWORD_PTR kSourceOptionsTopic = 5574;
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
        bool pressed = false;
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

} // namespace
