// The frame's Preferences command on the real application object and models: the dialog writes
// its values only on OK, keeps a temporary folder only below 260 characters, associates the
// worklist files at once, and the frame's tray icon follows the flag afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CKeldraApp.h"
#include "CKeldraMainFrame.h"
#include "DialogDriver.h"
#include "KeldraAppConstants.h"
#include "KeldraDialogsResources.h"
#include "KeldraShellResources.h"
#include "KeldraWorklistFile.h"
#include "ShellTestSupport.h"
#include "VxFileAssociation.h"

namespace {

const char kCaption[] = "Preferences";
const int kChecks[] = {
    IDC_KELDRA_PREFERENCES_WIZARD,           IDC_KELDRA_PREFERENCES_TRAY_ICON,
    IDC_KELDRA_PREFERENCES_LARGE_PREVIEW,    IDC_KELDRA_PREFERENCES_FULL_INTERLEAVE,
    IDC_KELDRA_PREFERENCES_PREVIEW_DISABLED, IDC_KELDRA_PREFERENCES_ROUND_TO_FOUR,
    IDC_KELDRA_PREFERENCES_ADD_CAPTURED,     IDC_KELDRA_PREFERENCES_VERIFY_ASSOCIATION,
};

class PreferencesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterShellModules(); }

    void SetUp() override
    {
        m_app.reset(new CKeldraApp);
        m_app->SetRegistryKey(kCompanyName);
        m_app->CreateModels();
        m_app->GetSettingsModel(m_settings);
        m_app->GetProjectModel(m_worklist);
        m_frame.reset(new CKeldraMainFrame);
        ASSERT_TRUE(m_frame->LoadFrame(IDR_KELDRA_MAINFRAME, WS_OVERLAPPEDWINDOW));
        m_app->m_pMainWnd = m_frame.get();
    }
    void TearDown() override
    {
        m_settings.Reset();
        m_worklist.Reset();
        m_app->m_pMainWnd = nullptr;
        if (m_frame && m_frame->m_hWnd)
            m_frame->DestroyWindow();
        m_frame.reset();
        m_app.reset();
    }

    // The values the dialog edits, in the order of kChecks ("Mode" read from the registry).
    std::vector<int> Values() const
    {
        const DWORD mode = ProgramRegistryKey::ReadDword("Mode", "Mode", 2);
        return {static_cast<int>(mode),
                m_settings->GetShowTrayIcon(),
                m_settings->GetWarnLargePreview(),
                m_settings->GetWarnFullInterleave(),
                m_settings->GetNotifyPreviewDisabled(),
                m_settings->GetWarnRoundToFour(),
                m_worklist->m_addCapturedFiles,
                m_settings->GetVerifyAssociation()};
    }
    // Runs the command with a script against the dialog.
    void RunPreferences(const std::function<void(DriverWindow&)>& script)
    {
        DialogDriver driver;
        driver.Expect(script, kCaption);
        driver.Start();
        m_frame->SendMessage(WM_COMMAND, ID_KELDRA_FILE_PREFERENCES);
        EXPECT_EQ("", driver.Finish());
    }

    ProgramRegistryKey m_registry;
    std::unique_ptr<CKeldraApp> m_app;
    std::unique_ptr<CKeldraMainFrame> m_frame;
    RefPtr<CKeldraAppSettingsModel> m_settings;
    RefPtr<CKeldraProjectModel> m_worklist;
};

TEST_F(PreferencesTest, OkWritesEveryValueAndCancelNone)
{
    m_app->SetStartInWizardMode(TRUE);
    const std::vector<int> before = Values();
    ASSERT_EQ(1, before[0]);
    // Every box turned over, then Cancel: nothing changes.
    std::vector<int> shown;
    RunPreferences([&](DriverWindow& w) {
        for (int id : kChecks)
        {
            shown.push_back(w.Checked(id) ? 1 : 0);
            w.SetCheck(id, !w.Checked(id));
        }
        w.Click(IDCANCEL);
    });
    EXPECT_EQ(before, shown) << "the dialog opens with the stored values";
    EXPECT_EQ(before, Values());

    // The same, then OK: every value is the opposite, the registry's "Mode" at once.
    RunPreferences([&](DriverWindow& w) {
        for (int id : kChecks)
            w.SetCheck(id, !w.Checked(id));
        w.Click(IDOK);
    });
    const std::vector<int> after = Values();
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(!before[i], !!after[i]) << "value " << i;
    EXPECT_EQ(0u, ProgramRegistryKey::ReadDword("Mode", "Mode", 2));
}

// A run begun from a worklist file or a DDE open does not start in the wizard, but the box shows
// and keeps what is stored: OK without touching it changes nothing.
TEST_F(PreferencesTest, TheWizardBoxShowsTheStoredModeWhateverTheCommandLine)
{
    const DWORD kMissing = 2;
    const struct
    {
        DWORD stored; // kMissing: no value
        const char* argument;
        bool shown;
    } cases[] = {
        {1, "C:\\x.mcw", true},
        {1, "/dde", true},
        {kMissing, "/dde", true},
        {0, "C:\\x.mcw", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.stored) + " " + c.argument);
        if (c.stored == kMissing)
            ProgramRegistryKey::DeleteValue("Mode", "Mode");
        else
            ProgramRegistryKey::WriteDword("Mode", "Mode", c.stored);
        m_app->m_commandLine = CCommandLineInfo();
        m_app->m_commandLine.ParseArguments(1, &c.argument);
        ASSERT_FALSE(m_app->IsStartInWizardMode());
        bool shown = false;
        RunPreferences([&](DriverWindow& w) {
            shown = w.Checked(IDC_KELDRA_PREFERENCES_WIZARD);
            w.Click(IDOK);
        });
        EXPECT_EQ(c.shown, shown);
        EXPECT_EQ(c.shown ? 1u : 0u, ProgramRegistryKey::ReadDword("Mode", "Mode", kMissing));
    }
}

TEST_F(PreferencesTest, AFolderIsKeptOnlyBelow260Characters)
{
    const std::string base = "C:\\";
    const struct
    {
        size_t length;
        bool kept;
    } cases[] = {{259, true}, {260, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.length);
        m_settings->SetTempFolder("C:\\before");
        const std::string folder = base + std::string(c.length - base.size(), 'f');
        RunPreferences([&](DriverWindow& w) {
            w.SetText(IDC_KELDRA_PREFERENCES_FOLDER, folder);
            w.Click(IDOK);
        });
        EXPECT_EQ(c.kept ? folder : std::string("C:\\before"), std::string(m_settings->GetTempFolder().GetString()));
    }
}

TEST_F(PreferencesTest, SetAssociationNowAssociatesEvenWhenCancelled)
{
    const std::string key = std::string(".") + WorklistFileExtension;
    ::RegDeleteKeyA(HKEY_CLASSES_ROOT, key.c_str());
    ASSERT_NE(2, GetFileAssociationState(WorklistFileExtension, WorklistProgId));
    RunPreferences([&](DriverWindow& w) {
        w.Click(IDC_KELDRA_PREFERENCES_ASSOCIATE);
        w.Click(IDCANCEL);
    });
    EXPECT_EQ(2, GetFileAssociationState(WorklistFileExtension, WorklistProgId));
    // The prefix is shared: the next program's first start expects the question again.
    RemoveWorklistAssociation();
}

TEST_F(PreferencesTest, TheTrayIconFollowsTheFlagAfterwards)
{
    for (bool show : {true, false})
    {
        SCOPED_TRACE(show);
        RunPreferences([&](DriverWindow& w) {
            w.SetCheck(IDC_KELDRA_PREFERENCES_TRAY_ICON, show);
            w.Click(IDOK);
        });
        EXPECT_EQ(show, m_frame->GetTrayIcon().IsShown() == TRUE);
    }
}

} // namespace
