// The main frame on the real application object, models and toolkit (the modules registered
// into the run's prefix): its layout, view, title, the show-main-window message, the stored
// placement and the Tools and Help commands' dialogs.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CKeldraApp.h"
#include "CKeldraMainFrame.h"
#include "CKeldraPreviewView.h"
#include "DialogDriver.h"
#include "KeldraShellResources.h"
#include "ShellTestSupport.h"
#include "WaitUntil.h"

namespace {

class MainFrameTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterShellModules(); }

    void SetUp() override
    {
        m_app.reset(new CKeldraApp);
        m_app->SetRegistryKey(kCompanyName);
        m_app->CreateModels();
        Open();
    }
    void TearDown() override
    {
        Close();
        m_app.reset();
    }
    void Open()
    {
        m_frame.reset(new CKeldraMainFrame);
        ASSERT_TRUE(m_frame->LoadFrame(IDR_KELDRA_MAINFRAME, WS_OVERLAPPEDWINDOW));
        m_app->m_pMainWnd = m_frame.get();
    }
    void Close()
    {
        m_app->m_pMainWnd = nullptr;
        if (m_frame && m_frame->m_hWnd)
            m_frame->DestroyWindow();
        m_frame.reset();
    }
    CRect PlaceOf(UINT id) const
    {
        CRect rect;
        HWND child = ::GetDlgItem(m_frame->m_hWnd, static_cast<int>(id));
        if (!child)
            return rect;
        ::GetWindowRect(child, &rect);
        ::MapWindowPoints(nullptr, m_frame->m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    std::string Title() const
    {
        char text[256] = "";
        ::GetWindowTextA(m_frame->m_hWnd, text, sizeof text);
        return text;
    }

    ProgramRegistryKey m_registry;
    std::unique_ptr<CKeldraApp> m_app;
    std::unique_ptr<CKeldraMainFrame> m_frame;
};

TEST_F(MainFrameTest, BarsPaneAndViewAreLaidOutAsTheProgramShowsThem)
{
    m_frame->RestoreWindowPlacement();
    m_frame->RecalcLayout();
    // One row at the top, left to right: Standard, Worklist, Source, Capture.
    const UINT order[] = {ID_KELDRA_STANDARD_BAR, ID_KELDRA_WORKLIST_BAR, ID_KELDRA_SOURCE_BAR, ID_KELDRA_CAPTURE_BAR};
    CRect previous;
    for (UINT id : order)
    {
        SCOPED_TRACE(id);
        CRect bar = PlaceOf(id);
        ASSERT_FALSE(bar.IsRectEmpty());
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(m_frame->m_hWnd, static_cast<int>(id))));
        if (!previous.IsRectEmpty())
        {
            EXPECT_EQ(previous.top, bar.top);
            EXPECT_GE(bar.left, previous.right);
        }
        previous = bar;
    }
    // The worklist pane on the left, 175 pixels wide, below the bars and above the status bar.
    CRect pane = PlaceOf(ID_KELDRA_WORKLIST_PANE);
    CRect status = PlaceOf(AFX_IDW_STATUS_BAR);
    CRect client;
    m_frame->GetClientRect(&client);
    EXPECT_EQ(0, pane.left);
    EXPECT_EQ(175, pane.Width());
    EXPECT_GE(pane.top, previous.bottom);
    EXPECT_LE(pane.bottom, status.top);
    EXPECT_EQ(client.bottom, status.bottom);
    // The preview view fills the rest, right of the pane, with its id and help id.
    CRect view = PlaceOf(AFX_IDW_PANE_FIRST);
    EXPECT_GE(view.left, pane.right);
    CWnd* viewWnd = CWnd::FromHandlePermanent(::GetDlgItem(m_frame->m_hWnd, AFX_IDW_PANE_FIRST));
    ASSERT_TRUE(viewWnd);
    EXPECT_EQ(m_frame->GetPreviewView(), dynamic_cast<CKeldraPreviewView*>(viewWnd));
    EXPECT_EQ(228u, m_frame->GetPreviewView()->m_nIDHelp);
    EXPECT_TRUE(m_frame->GetPreviewView()->HasModel());
    // The tray icon stays hidden unless the settings ask for it.
    SmartPtr<CKeldraAppSettingsModel> settings;
    m_app->GetSettingsModel(settings);
    EXPECT_EQ(settings->GetShowTrayIcon() != FALSE, m_frame->GetTrayIcon().IsShown() != FALSE);
}

TEST_F(MainFrameTest, TitleNamesTheWorklistAndTheOneSelectedItem)
{
    SmartPtr<CKeldraProjectModel> worklist;
    m_app->GetProjectModel(worklist);
    worklist->AddFile("C:\\Videos", "Capture1.avi");
    worklist->AddFile("C:\\Videos", "Capture2.avi");
    const struct
    {
        const char* name;
        std::vector<int> selection;
        const char* title;
    } cases[] = {
        {"none selected", {0, 0}, "Kova Scenecraft (Default)"},
        {"one selected", {0, 1}, "Kova Scenecraft (Default) - Capture2.avi"},
        {"two selected", {1, 1}, "Kova Scenecraft (Default)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CArray<int> flags;
        for (int flag : c.selection)
            flags.Add(flag);
        worklist->SetSelection(flags);
        m_frame->UpdateTitle();
        EXPECT_EQ(c.title, Title());
    }
    EXPECT_EQ("Kova Scenecraft (Demo.mcw) - Capture1.avi",
              std::string(CKeldraMainFrame::BuildTitle("Demo.mcw", 1, "C:\\Videos\\Capture1.avi")));
}

TEST_F(MainFrameTest, ShowMainWindowMessageRestoresOnlyAnEnabledFrame)
{
    const struct
    {
        const char* name;
        bool enabled;
        int show;
        bool visibleAfter;
        bool iconicAfter;
    } cases[] = {
        {"enabled, minimised", true, SW_SHOWMINIMIZED, true, false},
        {"enabled, hidden", true, SW_HIDE, true, false},
        {"disabled, minimised", false, SW_SHOWMINIMIZED, true, true},
        {"disabled, hidden", false, SW_HIDE, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_frame->ShowWindow(SW_SHOWNORMAL);
        m_frame->ShowWindow(c.show);
        m_frame->EnableWindow(c.enabled);
        m_frame->SendMessage(CKeldraMainFrame::ShowMainWindowMessage(), 0, 0);
        EXPECT_EQ(c.visibleAfter, ::IsWindowVisible(m_frame->m_hWnd) != FALSE);
        EXPECT_EQ(c.iconicAfter, ::IsIconic(m_frame->m_hWnd) != FALSE);
        m_frame->EnableWindow(TRUE);
    }
}

TEST_F(MainFrameTest, PlacementComesBackAfterACloseAndIsMaximisedWithoutOne)
{
    m_frame->RestoreWindowPlacement();
    EXPECT_TRUE(m_frame->IsPlacementRestored());
    EXPECT_TRUE(::IsZoomed(m_frame->m_hWnd));

    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    m_frame->ShowWindow(SW_SHOWNORMAL);
    ::GetWindowPlacement(m_frame->m_hWnd, &placement);
    placement.rcNormalPosition = {40, 30, 840, 630};
    placement.showCmd = SW_SHOWNORMAL;
    ::SetWindowPlacement(m_frame->m_hWnd, &placement);
    // The unnamed worklist is not asked about: the close goes through at once.
    m_frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(m_frame->m_hWnd);
    // Closing the main window ends the message loop.
    MSG quit = {};
    EXPECT_TRUE(::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    Close();

    Open();
    m_frame->RestoreWindowPlacement();
    WINDOWPLACEMENT restored = {};
    restored.length = sizeof restored;
    ::GetWindowPlacement(m_frame->m_hWnd, &restored);
    EXPECT_FALSE(::IsZoomed(m_frame->m_hWnd));
    EXPECT_EQ(40, restored.rcNormalPosition.left);
    EXPECT_EQ(30, restored.rcNormalPosition.top);
    EXPECT_EQ(840, restored.rcNormalPosition.right);
    EXPECT_EQ(630, restored.rcNormalPosition.bottom);
}

TEST_F(MainFrameTest, ToolsAndHelpCommandsRunTheirDialogs)
{
    m_frame->ShowWindow(SW_SHOWNORMAL);
    const struct
    {
        UINT command;
        const char* caption;
        int button;
    } cases[] = {
        {ID_KELDRA_TOOLS_PLAYER, "Kova Multimedia Player", 0},
        {ID_KELDRA_HELP_ABOUT, "About Kova Scenecraft", IDOK},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.caption);
        bool seen = false;
        DialogDriver driver;
        driver.Expect(
            [&](DriverWindow& w) {
                seen = true;
                if (c.button)
                    w.Click(c.button);
                else
                    w.Close();
            },
            c.caption);
        driver.Start();
        m_frame->SendMessage(WM_COMMAND, c.command);
        EXPECT_EQ("", driver.Finish());
        EXPECT_TRUE(seen);
    }
}

} // namespace
