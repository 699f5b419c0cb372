// Help in the tools the frame runs: the Help buttons and menu item of Join Files and Replace Audio
// (the framework's help command, which only the application handles) each open the tool's own
// topic.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "CKeldraHtmlHelp.h"
#include "DialogDriver.h"
#include "FrameFixture.h"
#include "KeldraJoinResources.h"
#include "KeldraReplacerResources.h"
#include "KeldraShellResources.h"
#include "ShellTestSupport.h"
#include "WaitUntil.h"

namespace {

// The help file's topics (join_files, replace_audio, replacer_settings).
const DWORD_PTR kJoinFilesTopic = 5534;
const DWORD_PTR kReplaceAudioTopic = 5659;
const DWORD_PTR kReplacerSettingsTopic = 5628;
const DWORD kWaitMs = 15000;

typedef std::vector<std::pair<UINT, DWORD_PTR>> HelpCalls;

class ToolHelpTest : public FrameFixture
{
protected:
    void Command(UINT id) { m_frame->SendMessage(WM_COMMAND, id); }
};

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

} // namespace
