// The application's services on the real registry, windows and hot keys: the start-in-wizard
// flag against the command line, the message box with a check box, the DDE open command, the
// single-instance section and the start-up's hot-key boxes.
#include <string>

#include "CKeldraAppDrawingOptionsModel.h"
#include "CMMPlayerDlg.h"
#include "DialogDriver.h"
#include "KeldraAppConstants.h"
#include "KeldraPlayerRun.h"
#include "SessionHolders.h"
#include "ShellAppFixture.h"
#include "VxHotKeys.h"

namespace {

const int kCheckBoxId = 1024;
const DWORD kMissing = 0xFFFFFFFFu;

using AppServicesTest = ShellAppFixture;

struct HelpCall
{
    UINT command;
    DWORD_PTR data;
};
std::vector<HelpCall> g_helpCalls;

HWND WINAPI RecordHelp(HWND, LPCSTR, UINT command, DWORD_PTR data)
{
    g_helpCalls.push_back({command, data});
    return nullptr;
}

TEST_F(AppServicesTest, StartInWizardModeOnlyWhenModeIsOneAndTheCommandLineAsksNothing)
{
    struct Case
    {
        DWORD mode;           // kMissing: no value
        const char* argument; // nullptr: none
        BOOL wizard;
    };
    const Case cases[] = {
        {kMissing, nullptr, TRUE}, {kMissing, "C:\\x.mcw", FALSE}, {kMissing, "/dde", FALSE},
        {0, nullptr, FALSE},       {0, "C:\\x.mcw", FALSE},        {0, "/dde", FALSE},
        {1, nullptr, TRUE},        {1, "C:\\x.mcw", FALSE},        {1, "/dde", FALSE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mode) + " " + (c.argument ? c.argument : "(none)"));
        if (c.mode == kMissing)
            ProgramRegistryKey::DeleteValue("Mode", "Mode");
        else
            ProgramRegistryKey::WriteDword("Mode", "Mode", c.mode);
        m_app.m_commandLine = CCommandLineInfo();
        if (c.argument != nullptr)
            m_app.m_commandLine.ParseArguments(1, &c.argument);
        EXPECT_EQ(c.wizard, m_app.IsStartInWizardMode());
    }
    m_app.SetStartInWizardMode(TRUE);
    EXPECT_EQ(1u, ProgramRegistryKey::ReadDword("Mode", "Mode", kMissing));
    m_app.SetStartInWizardMode(FALSE);
    EXPECT_EQ(0u, ProgramRegistryKey::ReadDword("Mode", "Mode", kMissing));
}

TEST_F(AppServicesTest, WinHelpRequestsReachHtmlHelpWithItsCommandAndTheMappedTopic)
{
    m_app.SetHtmlHelpEntry(&RecordHelp);
    const Registration recordingHelp([this] { m_app.SetHtmlHelpEntry(nullptr); });
    // An id the map does not know.
    const DWORD_PTR unknown = 0x20000 + 0x7FFF;
    struct Case
    {
        UINT winHelp;
        DWORD_PTR data;
        UINT command;
        DWORD_PTR sent;
    };
    const Case cases[] = {
        {HELP_INDEX, 7, 1, 7},
        {HELP_FINDER, 7, 1, 7},
        {HELP_CONTEXT, unknown, 15, 5679},
        // No control has the focus: context-menu and WM_HELP help become context help.
        {HELP_CONTEXTMENU, unknown, 15, 5679},
        {HELP_WM_HELP, unknown, 15, 5679},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.winHelp);
        g_helpCalls.clear();
        ::SetFocus(nullptr);
        m_app.WinHelpInternal(c.data, c.winHelp);
        ASSERT_EQ(1u, g_helpCalls.size());
        EXPECT_EQ(c.command, g_helpCalls[0].command);
        EXPECT_EQ(c.sent, g_helpCalls[0].data);
    }
}

TEST_F(AppServicesTest, MessageBoxWithCheckReportsTheTickWhateverButtonEndsIt)
{
    struct Case
    {
        BOOL yesNo;
        bool tick;
        int button;
    };
    const Case cases[] = {{TRUE, true, 101}, {TRUE, false, 100}, {FALSE, true, 102}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.button);
        std::string caption;
        std::string yesText;
        DialogDriver driver;
        driver.Expect([&](DriverWindow& w) {
            caption = w.Caption();
            yesText = w.Exists(100) ? w.Text(100) : w.Text(102);
            if (c.tick)
                w.Click(kCheckBoxId);
            w.PostClick(c.button);
        });
        driver.Start();
        BOOL checked = !c.tick;
        const int answer = m_app.MessageBoxWithCheck("Go on?", &checked, c.yesNo, nullptr);
        EXPECT_EQ("", driver.Finish());
        EXPECT_EQ(c.button, answer);
        EXPECT_EQ(c.tick ? TRUE : FALSE, checked);
        EXPECT_EQ("Kova Scenecraft", caption);
        EXPECT_EQ(c.yesNo ? "&Yes" : "&OK", yesText);
    }
}

TEST_F(AppServicesTest, OnlyTheOpenFormWithItsClosingQuoteOpensAWorklist)
{
    const CString path = MakeWorklistFile("Dde.mcw", {"a.avi"});
    const std::string quoted(path.GetString());
    struct Case
    {
        std::string command;
        BOOL result;
        bool opens;
    };
    const Case cases[] = {
        {"[print(\"" + quoted + "\")]", FALSE, false},
        {"[open(" + quoted + ")]", FALSE, false},
        {"[open(\"" + quoted, FALSE, false},
        {"[open(\"" + quoted + "\")] and more", TRUE, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(c.result, m_app.OnDDECommand(c.command.c_str()));
        EXPECT_STREQ(c.opens ? path : "", m_app.GetWorklistPath());
        EXPECT_EQ(c.opens ? "a.avi" : "", ItemNames());
    }
}

TEST_F(AppServicesTest, ADDEOpenThatFailsShowsTheLoadFailureAndAnswersTrue)
{
    AttendedBoxes attended;
    std::string error;
    DialogDriver driver;
    driver.Expect([&](DriverWindow& w) {
        error = w.Text(kMessageBoxTextId);
        w.PostClick(IDOK);
    });
    driver.Start();
    const std::string command = "[open(\"" + std::string(PathOf("Missing.mcw").GetString()) + "\")]";
    EXPECT_TRUE(m_app.OnDDECommand(command.c_str()));
    EXPECT_EQ("", driver.Finish());
    EXPECT_EQ("Failed to load worklist file, file might be invalid or corrupted.", error);
    EXPECT_STREQ("", m_app.GetWorklistPath());
}

TEST_F(AppServicesTest, TheSharedSectionLetsOneCopyRunAndForwardsToItsWindow)
{
    // This process is the first copy from here on; every later test program starts afresh.
    EXPECT_FALSE(m_app.IsAnotherInstanceRunning());
    EXPECT_TRUE(m_app.IsAnotherInstanceRunning());

    // A window standing for the first copy's main window.
    HWND window = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, window);
    CWnd mainWindow;
    mainWindow.Attach(window);
    m_app.m_pMainWnd = &mainWindow;
    m_app.PublishMainWindow();
    m_app.m_pMainWnd = nullptr;
    m_app.ActivateOtherInstance(ShowMainWindowMessage);
    MSG message = {};
    EXPECT_TRUE(::PeekMessageA(&message, window, ShowMainWindowMessage, ShowMainWindowMessage, PM_REMOVE));

    // A stored window that is gone gets nothing, and a cleared one neither.
    mainWindow.Detach();
    ::DestroyWindow(window);
    m_app.ActivateOtherInstance(ShowMainWindowMessage);
    m_app.ClearMainWindow();
    m_app.ActivateOtherInstance(ShowMainWindowMessage);
    EXPECT_FALSE(::PeekMessageA(&message, nullptr, ShowMainWindowMessage, ShowMainWindowMessage, PM_REMOVE));
}

TEST_F(AppServicesTest, HotkeysHeldByAnotherProcessGiveTwoBoxesAndTheRestStaysRegistered)
{
    std::vector<std::string> boxes;
    Registration hotkeysRegistered;
    {
        HotkeyHolder f10(VK_F10, 0);
        HotkeyHolder drawing('D', MOD_SHIFT | MOD_CONTROL);
        ASSERT_TRUE(f10.Holds() && drawing.Holds());
        AttendedBoxes attended;
        DialogDriver driver;
        for (int i = 0; i < 2; ++i)
            driver.Expect([&](DriverWindow& w) {
                boxes.push_back(w.Text(kMessageBoxTextId));
                w.PostClick(IDOK);
            });
        driver.Start();
        hotkeysRegistered = RegisterHotkeys(m_app);
        EXPECT_EQ("", driver.Finish());
    }
    ASSERT_EQ(2u, boxes.size()) << (boxes.empty() ? "" : boxes[0]);
    EXPECT_NE(std::string::npos, boxes[0].find("Start/Stop Capturing")) << boxes[0];
    EXPECT_EQ("Failed to set the following hotkey(s):\n\n   - Start Drawing.\n\nHotkey(s) may be in use by other "
              "application(s).",
              boxes[1]);
    // The capture keys nobody else held are ours until they are given back.
    EXPECT_EQ(0, ProbeHotKey('N', MOD_SHIFT | MOD_CONTROL));
    hotkeysRegistered.End();
    EXPECT_EQ(3, ProbeHotKey('N', MOD_SHIFT | MOD_CONTROL));
    EXPECT_EQ(3, ProbeHotKey(VK_F10, 0));
}

TEST_F(AppServicesTest, PlayerValuesGoToThePlayerAndComeBackInTheRecordsOrder)
{
    RefPtr<CKeldraAppSettingsModel> settings;
    m_app.GetSettingsModel(settings);
    // Every value differs from the player's own starting value, so a value left out, swapped or
    // read from the wrong getter shows.
    const int stored[CKeldraAppSettingsModel::kPlayerValueCount] = {0, 0, 1, 40, 30, 500, 420, 2, 30, -12, 1, 2, 1};
    settings->SetPlayerSettings(stored);
    // Through a real player dialog, as a run takes them: the application's record into the
    // dialog's setters and back from its getters.
    CMMPlayerDlg player(nullptr, KeldraPlayerFeatures, nullptr);
    KeldraPlayerSettings restored;
    m_app.RestorePlayerSettings(restored);
    KeldraApplyPlayerSettings(restored, player);
    settings->SetPlayerSettings({});
    m_app.SavePlayerSettings(KeldraTakePlayerSettings(player));
    int saved[CKeldraAppSettingsModel::kPlayerValueCount] = {};
    settings->GetPlayerSettings(saved);
    for (int i = 0; i < CKeldraAppSettingsModel::kPlayerValueCount; ++i)
        EXPECT_EQ(stored[i], saved[i]) << "value " << i;
}

} // namespace
