// The main frame on the real application object, models and toolkit (the modules registered
// into the run's prefix): its layout, view, title, the show-main-window message, the stored
// placement and the Tools and Help commands' dialogs.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <dde.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AttendedBoxes.h"
#include "CKeldraApp.h"
#include "CKeldraHtmlHelp.h"
#include "CKeldraMainFrame.h"
#include "CKeldraPreviewView.h"
#include "CKeldraProjectThumbnailView.h"
#include "CaptureTestSupport.h"
#include "DialogDriver.h"
#include "KeldraAppConstants.h"
#include "KeldraShellResources.h"
#include "PlayerPanes.h"
#include "PlayerResources.h"
#include "Registration.h"
#include "SessionHolders.h"
#include "ShellTestSupport.h"
#include "TempPath.h"
#include "WaitUntil.h"
#include "WindowPixels.h"

namespace {

// Whether the screen shows the window as a centred hint looks: the background colour, and the
// text in the default GUI font, broken into lines of the window's width and centred.
bool ShowsCentredText(HWND window, const char* hint, COLORREF text, COLORREF back)
{
    RECT client = {};
    ::GetClientRect(window, &client);
    const int width = client.right;
    const int height = client.bottom;
    PixelCanvas expected(width, height);
    HBRUSH brush = ::CreateSolidBrush(back);
    ::FillRect(expected.Dc(), &client, brush);
    ::DeleteObject(brush);
    HGDIOBJ oldFont = ::SelectObject(expected.Dc(), ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(expected.Dc(), TRANSPARENT);
    ::SetTextColor(expected.Dc(), text);
    const UINT format = DT_WORDBREAK | DT_CENTER | DT_VCENTER | DT_NOPREFIX;
    RECT place = client;
    ::DrawTextA(expected.Dc(), hint, -1, &place, format | DT_CALCRECT);
    ::OffsetRect(&place, (width - (place.right - place.left)) / 2 - place.left,
                 (height - (place.bottom - place.top)) / 2 - place.top);
    ::DrawTextA(expected.Dc(), hint, -1, &place, format);
    const std::vector<DWORD> drawn = expected.Pixels();
    ::SelectObject(expected.Dc(), oldFont);
    const std::vector<DWORD> shown = ClientPixels(window, true);
    return shown.size() == static_cast<size_t>(width) * static_cast<size_t>(height) && shown == drawn;
}

// A colour as the pixel helpers give it: 0xRRGGBB.
DWORD ColourValue(COLORREF colour)
{
    return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

// The preview view with no preview running: the hint in white on black.
bool ShowsPreviewHint(HWND preview)
{
    return ShowsCentredText(preview, CKeldraPreviewView::kDisabledHint, RGB(255, 255, 255), RGB(0, 0, 0));
}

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
}

// Maximise and restore as the window manager asks for them (Wine hands a manager's request to
// the window as the system command) and a drag of the border: after each the worklist pane's tool
// bar sits at the pane's bottom, and the screen shows the preview's hint, the worklist, its tool
// bar, the frame's tool bars and status bar exactly as they paint themselves at the new size.
TEST_F(MainFrameTest, EverySizeChangeLaysTheFrameItsPanesAndBarsOutAgain)
{
    const DWORD kWaitMs = 10000;
    m_frame->ShowWindow(SW_SHOWNORMAL);
    m_frame->MoveWindow(40, 30, 952, 741);
    const struct
    {
        const char* name;
        UINT command;
        CRect drag;
    } steps[] = {{"maximise", SC_MAXIMIZE, CRect()},
                 {"restore", SC_RESTORE, CRect()},
                 {"border drag", 0, CRect(40, 30, 1100, 900)},
                 {"maximise again", SC_MAXIMIZE, CRect()}};
    CKeldraProjectWorkspaceView& pane = m_frame->GetWorklistPane();
    HWND list = pane.GetThumbnailView()->m_hWnd;
    HWND paneBar = ::GetDlgItem(pane.m_hWnd, AFX_IDW_TOOLBAR);
    ASSERT_NE(nullptr, paneBar);
    HWND preview = m_frame->GetPreviewView()->m_hWnd;
    ASSERT_TRUE(WaitUntil([&] { return ShowsPreviewHint(preview); }, kWaitMs, true)) << "no hint at the first size";
    ASSERT_EQ(0, m_frame->GetWorklistPane().GetThumbnailView()->GetItemCount());
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.name);
        CRect before;
        m_frame->GetWindowRect(&before);
        if (step.command)
            m_frame->SendMessage(WM_SYSCOMMAND, step.command);
        else
            m_frame->SetWindowPos(nullptr, step.drag.left, step.drag.top, step.drag.Width(), step.drag.Height(),
                                  SWP_NOZORDER | SWP_NOACTIVATE);
        CRect after;
        m_frame->GetWindowRect(&after);
        ASSERT_NE(before, after) << "the size did not change";
        EXPECT_EQ(step.command == SC_MAXIMIZE, m_frame->IsZoomed() != FALSE);

        CRect inside;
        pane.GetInsideRect(inside);
        CRect bar;
        ::GetWindowRect(paneBar, &bar);
        ::MapWindowPoints(nullptr, pane.m_hWnd, reinterpret_cast<POINT*>(&bar), 2);
        EXPECT_TRUE(::IsWindowVisible(paneBar));
        EXPECT_GT(bar.Height(), 0);
        EXPECT_EQ(inside.bottom, bar.bottom) << "the pane's tool bar is not at the pane's bottom";
        EXPECT_EQ(inside.Width(), bar.Width());

        // The pane's tool bar shows its buttons where it paints them.
        int differ = 0;
        EXPECT_TRUE(WaitUntil(
            [&] {
                differ = PixelsOffScreen(paneBar, true);
                return differ == 0;
            },
            kWaitMs, true))
            << differ << " pixels of the worklist's tool bar buttons differ on the screen";
        EXPECT_TRUE(WaitUntil(
            [&] {
                return ShowsCentredText(list,
                                        CKeldraProjectThumbnailView::Text(CKeldraProjectThumbnailView::TextEmptyList),
                                        ::GetSysColor(COLOR_WINDOWTEXT), ::GetSysColor(COLOR_WINDOW));
            },
            kWaitMs, true))
            << "the screen does not show the empty worklist's hint alone in the list's middle";
        EXPECT_TRUE(WaitUntil([&] { return ShowsPreviewHint(preview); }, kWaitMs, true))
            << "the screen does not show the preview's hint alone in the preview's middle";

        // The bar colour in the row of the frame's tool bars right of the last one.
        const DWORD face = ColourValue(::GetSysColor(COLOR_BTNFACE));
        CRect row = PlaceOf(ID_KELDRA_CAPTURE_BAR);
        CRect client;
        m_frame->GetClientRect(&client);
        row.left = row.right;
        row.right = client.right;
        const std::vector<DWORD> frame = ClientPixels(m_frame->m_hWnd, true);
        int notFace = 0;
        for (int y = row.top; y < row.bottom; ++y)
            for (int x = row.left; x < row.right; ++x)
                notFace += frame[static_cast<size_t>(y * client.Width() + x)] != face;
        EXPECT_EQ(0, notFace) << "pixels of the tool bar row right of the bars are not the bar colour";
    }
}

TEST_F(MainFrameTest, CommandsReachTheWorklistPaneFirstWhileItIsVisible)
{
    m_frame->ShowWindow(SW_SHOWNORMAL);
    // The pane's list renames its one selected item: a run is a label edit that starts.
    RefPtr<CKeldraProjectModel> worklist;
    m_app->GetProjectModel(worklist);
    worklist->AddFile("C:\\", "renamed.avi");
    worklist->SelectOnly(0);
    CKeldraProjectThumbnailView* list = m_frame->GetWorklistPane().GetThumbnailView();
    list->UpdateSelectionFromModel();
    int runs = 0;
    auto rename = [&] {
        m_frame->SendMessage(WM_COMMAND, ID_KELDRA_FILE_RENAME);
        HWND edit = reinterpret_cast<HWND>(list->SendMessage(LVM_GETEDITCONTROL));
        if (!edit)
            return;
        ++runs;
        ::SendMessageA(edit, WM_KEYDOWN, VK_ESCAPE, 0);
        WaitUntil([&] { return !::IsWindow(edit); }, 5000, true);
    };
    rename();
    EXPECT_EQ(1, runs);
    m_frame->ShowControlBar(&m_frame->GetWorklistPane(), FALSE);
    rename();
    EXPECT_EQ(1, runs);
    m_frame->ShowControlBar(&m_frame->GetWorklistPane(), TRUE);
    rename();
    EXPECT_EQ(2, runs);
}

TEST_F(MainFrameTest, TrayIconIsShownOnlyWhenTheSettingsAskForIt)
{
    RefPtr<CKeldraAppSettingsModel> settings;
    m_app->GetSettingsModel(settings);
    for (BOOL show : {FALSE, TRUE, FALSE})
    {
        SCOPED_TRACE(show);
        settings->SetShowTrayIcon(show);
        Close();
        Open();
        EXPECT_EQ(show, m_frame->GetTrayIcon().IsShown());
        EXPECT_EQ(0, m_frame->GetTrayIcon().GetState());
    }
}

TEST_F(MainFrameTest, TitleNamesTheWorklistAndTheOneSelectedItem)
{
    RefPtr<CKeldraProjectModel> worklist;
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
        m_frame->SendMessage(ShowMainWindowMessage, 0, 0);
        EXPECT_EQ(c.visibleAfter, ::IsWindowVisible(m_frame->m_hWnd) != FALSE);
        EXPECT_EQ(c.iconicAfter, ::IsIconic(m_frame->m_hWnd) != FALSE);
        m_frame->EnableWindow(TRUE);
    }
}

// The senders of the acknowledgements a DDE client window receives.
std::vector<HWND> g_acks;

LRESULT CALLBACK DdeClientProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DDE_ACK)
    {
        g_acks.push_back(reinterpret_cast<HWND>(wParam));
        ::GlobalDeleteAtom(LOWORD(lParam));
        ::GlobalDeleteAtom(HIWORD(lParam));
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(MainFrameTest, ADdeInitiateIsAnsweredOnceByTheDdeWindowWhetherTheFrameIsEnabledOrNot)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DdeClientProc;
    windowClass.lpszClassName = "KeldraFrameTestDdeClient";
    ::RegisterClassA(&windowClass);
    HWND client =
        ::CreateWindowA("KeldraFrameTestDdeClient", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    const Registration clientMade([client] { ::DestroyWindow(client); });
    RefPtr<CVxDDEWnd> dde;
    m_app->GetDDEWnd(dde);
    ASSERT_TRUE(dde && dde->m_hWnd);
    m_frame->ShowWindow(SW_SHOWNORMAL);
    for (BOOL enabled : {TRUE, FALSE})
    {
        SCOPED_TRACE(enabled ? "frame enabled" : "frame disabled");
        m_frame->EnableWindow(enabled);
        g_acks.clear();
        ATOM application = ::GlobalAddAtomA(DDEServiceName);
        ATOM topic = ::GlobalAddAtomA(DDETopicName);
        // The shell's way: to every top-level window; the frame also hears it directly.
        DWORD_PTR unused = 0;
        ::SendMessageTimeoutA(HWND_BROADCAST, WM_DDE_INITIATE, reinterpret_cast<WPARAM>(client),
                              MAKELPARAM(application, topic), SMTO_ABORTIFHUNG, 5000, &unused);
        ::GlobalDeleteAtom(application);
        ::GlobalDeleteAtom(topic);
        ASSERT_EQ(1u, g_acks.size());
        EXPECT_EQ(dde->m_hWnd, g_acks[0]);
    }
    m_frame->EnableWindow(TRUE);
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

TEST_F(MainFrameTest, CloseAsksToSaveANamedWorklistAndStaysOpenWhenTheSaveFails)
{
    // The error box is read here, so it must be shown: the run's setting that answers OK-only
    // boxes at once (read through the run-time library's environment) is lifted for the case.
    AttendedBoxes attended;
    m_frame->ShowWindow(SW_SHOWNORMAL);
    m_app->SetWorklistPath("C:\\KovaMissingFolder\\Demo.mcw");
    RefPtr<CKeldraProjectModel> worklist;
    m_app->GetProjectModel(worklist);
    worklist->AddFile("C:\\Videos", "Capture1.avi");
    worklist->m_modified = TRUE;

    const struct
    {
        const char* name;
        int answer;
        const char* error; // the error box's text, null when none is shown
        bool staysOpen;
    } cases[] = {
        {"Cancel keeps the frame", IDCANCEL, nullptr, true},
        {"Yes with a failing save keeps the frame", IDYES, "Failed to save worklist.", true},
        {"No closes without saving", IDNO, nullptr, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string error;
        DialogDriver driver;
        driver.Expect([&](DriverWindow& w) { w.Click(c.answer); });
        if (c.error)
        {
            driver.Expect([&](DriverWindow& w) {
                error = w.Text(0xFFFF);
                w.Click(IDOK);
            });
        }
        driver.Start();
        m_frame->SendMessage(WM_CLOSE);
        EXPECT_EQ("", driver.Finish());
        EXPECT_EQ(c.error ? c.error : "", error);
        EXPECT_EQ(c.staysOpen, m_frame->m_hWnd != nullptr);
    }
    MSG quit = {};
    ::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA("C:\\KovaMissingFolder"));
}

TEST_F(MainFrameTest, ToolsAndHelpCommandsRunTheirDialogs)
{
    m_frame->ShowWindow(SW_SHOWNORMAL);
    const struct
    {
        UINT command;
        const char* caption;
        int control; // a control only that dialog has
        int button;
    } cases[] = {
        {ID_KELDRA_TOOLS_PLAYER, "Kova Multimedia Player", IDC_MMPLAYER_SEEK, 0},
        {ID_KELDRA_HELP_ABOUT, "About Kova Scenecraft", IDC_KELDRA_ABOUT_LINK, IDOK},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.caption);
        bool seen = false;
        DialogDriver driver;
        driver.Expect(
            [&](DriverWindow& w) {
                seen = w.Exists(c.control);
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

std::vector<std::pair<std::string, UINT>> g_helpCalls;

HWND WINAPI RecordHelp(HWND, LPCSTR file, UINT command, DWORD_PTR)
{
    g_helpCalls.emplace_back(file ? file : "", command);
    return nullptr;
}

// Help > Contents (F1) and the default help command open the help file at its contents; without
// the file one box names it and the help library is not asked.
TEST_F(MainFrameTest, HelpContentsOpensTheContentsAndAMissingHelpFileIsNamed)
{
    const int kHelpMenu = 6;
    HMENU help = ::GetSubMenu(::GetMenu(m_frame->m_hWnd), kHelpMenu);
    m_frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(help), MAKELPARAM(kHelpMenu, FALSE));
    EXPECT_EQ(0u, ::GetMenuState(help, ID_KELDRA_HELP_CONTENTS, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));

    const std::string file = "C:\\Program\\Help\\vxScrPre.chm";
    m_app->m_strHelpFilePath = file.c_str();
    const KeldraHtmlHelpEntry previous = CKeldraHtmlHelp::SetDefaultEntry(&RecordHelp);
    const Registration recordingHelp([previous] { CKeldraHtmlHelp::SetDefaultEntry(previous); });
    g_helpCalls.clear();
    m_frame->SendMessage(WM_COMMAND, ID_KELDRA_HELP_CONTENTS);
    m_frame->SendMessage(WM_COMMAND, ID_KELDRA_DEFAULT_HELP);
    const std::vector<std::pair<std::string, UINT>> contents = {{file, CKeldraHtmlHelp::kDisplayToc},
                                                                {file, CKeldraHtmlHelp::kDisplayToc}};
    EXPECT_EQ(contents, g_helpCalls);

    // The library's own entry, and no file where the help file should be.
    CKeldraHtmlHelp::SetDefaultEntry(nullptr);
    m_app->m_strHelpFilePath = "C:\\nowhere\\vxScrPre.chm";
    std::string text;
    {
        AttendedBoxes attended;
        DialogDriver driver;
        driver.Expect([&](DriverWindow& box) {
            text = box.Text(0xFFFF);
            box.Click(IDOK);
        });
        driver.Start();
        m_frame->SendMessage(WM_COMMAND, ID_KELDRA_HELP_CONTENTS);
        EXPECT_EQ("", driver.Finish());
    }
    EXPECT_EQ("Help is not available: the help file \"C:\\nowhere\\vxScrPre.chm\" cannot be found.", text);
}

TEST_F(MainFrameTest, MediaPlayerOpensARecordingOfferingTheMediaFileFilters)
{
    m_frame->ShowWindow(SW_SHOWNORMAL);
    TempPath recording(L"frame-player.avi");
    ASSERT_GT(RecordAnimation({{40, 40, 200, 160}, {}, 1.0, 0}, recording.Path()), 0);
    char path[MAX_PATH] = "";
    ::WideCharToMultiByte(CP_ACP, 0, recording.Path().c_str(), -1, path, MAX_PATH, nullptr, nullptr);
    // The open-file dialog's name box and file type list.
    const int kFileTypeList = 1136;

    HWND player = nullptr;
    std::string firstType;
    bool playing = false;
    DialogDriver driver;
    driver.Expect(
        [&](DriverWindow& w) {
            player = w.Handle();
            ::PostMessageA(player, WM_COMMAND, ID_MMPLAYER_OPEN_FILE, 0);
        },
        "Kova Multimedia Player");
    driver.Expect([&](DriverWindow& w) {
        HWND types = w.Item(kFileTypeList);
        char text[128] = "";
        ::SendMessageA(types, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
        firstType = text;
        HWND name = w.ItemOfClass(kFileNameCombo, "Edit");
        if (name)
            ::SetWindowTextA(name, path);
        w.PostClick(IDOK);
        DriverWindow playerWindow(player);
        playing = WaitUntil([&] { return PlayerStateText(player) == "Playing"; }, 20000);
        playerWindow.Close();
    });
    driver.Start();
    m_frame->SendMessage(WM_COMMAND, ID_KELDRA_TOOLS_PLAYER);
    EXPECT_EQ("", driver.Finish());
    // The first of the utility library's media filters, not the player's own "All Files".
    EXPECT_EQ("All Supported Media Files", firstType);
    EXPECT_TRUE(playing) << "the recording did not play";
}

TEST_F(MainFrameTest, HotkeysAreOursUntilTheFrameIsDestroyed)
{
    m_app->RegisterHotkeys();
    {
        HotkeyHolder other(VK_F10, 0);
        EXPECT_FALSE(other.Holds()) << "another process took the start key while the program held it";
    }
    Close();
    HotkeyHolder start(VK_F10, 0);
    HotkeyHolder drawing('D', MOD_SHIFT | MOD_CONTROL);
    EXPECT_TRUE(start.Holds());
    EXPECT_TRUE(drawing.Holds());
}

} // namespace
