// The wizard on the real application object, models, toolkit and filters, run from the real main
// frame's Wizard command: the page buttons and texts, a recording of the desktop kind, the Target
// page's path rules, the source checks before a start, the start's questions, the hand-over back
// to the main window, Exit and "Always start...". The dialog driver clicks through the sheet;
// clicks that can end the sheet or open a nested modal loop are posted.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CForwardingCapture.h"
#include "CKeldraApp.h"
#include "CKeldraMainFrame.h"
#include "CKeldraProjectThumbnailView.h"
#include "CKeldraSourceScreenCaptureModel.h"
#include "CKeldraSourceStreamModel.h"
#include "CKeldraWizardPrpSht.h"
#include "ControlFit.h"
#include "CToolBar.h"
#include "CVxHRFailedException.h"
#include "CKeldraDrawingPadWnd.h"
#include "DialogDriver.h"
#include "KeldraDialogsResources.h"
#include "KeldraJoinResources.h"
#include "KeldraShellResources.h"
#include "KeldraWizardLayout.h"
#include "KeldraWizardResources.h"
#include "ModelTestSupport.h"
#include "FrameFixture.h"
#include "ShellTestSupport.h"
#include "VexoraCapture.h"
#include "VxUiResources.h"
#include "WaitUntil.h"

namespace {

const DWORD kWaitMs = 20000;
const RECT kRegion = {0, 0, 64, 48};
const int kBack = 0x3023;
const int kNext = 0x3024;
const int kFinish = 0x3025;
const int kAddedControls[] = {100, 101, 103, 102};
const int kCheckBoxId = 1024;

// The page the sheet shows, as the driver sees it.
DriverWindow ActivePage(const DriverWindow& sheet)
{
    return DriverWindow(reinterpret_cast<HWND>(::SendMessageA(sheet.Handle(), PSM_GETCURRENTPAGEHWND, 0, 0)));
}

int ActiveIndex(const DriverWindow& sheet)
{
    HWND page = ActivePage(sheet).Handle();
    return static_cast<int>(::SendMessageA(sheet.Handle(), PSM_HWNDTOINDEX, reinterpret_cast<WPARAM>(page), 0));
}

// Back, Next, Finish and the added controls as "BNF+" with "-" for a disabled one.
std::string ButtonState(const DriverWindow& sheet)
{
    std::string state;
    state += sheet.Enabled(kBack) ? 'B' : '-';
    state += sheet.Enabled(kNext) ? 'N' : '-';
    state += sheet.Enabled(kFinish) ? 'F' : '-';
    bool added = true;
    bool none = true;
    for (int id : kAddedControls)
    {
        added = added && sheet.Enabled(id);
        none = none && !sheet.Enabled(id);
    }
    state += added ? '+' : none ? '-' : '?';
    return state;
}

std::string DocumentsCapture()
{
    char path[MAX_PATH] = "";
    ::SHGetSpecialFolderPathA(nullptr, path, CSIDL_PERSONAL, FALSE);
    return std::string(path) + "\\Capture.avi";
}

bool WaitForText(const DriverWindow& window, int id, const std::string& text)
{
    return WaitUntil([&] { return window.Text(id) == text; }, kWaitMs);
}

// Captured frames as the Capturing page shows them ("%d frames"); -1 before the first figure.
int ShownFrames(const DriverWindow& sheet)
{
    const std::string text = ActivePage(sheet).Text(IDC_KELDRA_WIZARD_CAPTURED_FRAMES);
    return text.find(" frames") == std::string::npos ? -1 : std::atoi(text.c_str());
}

// Whether the wizard enables the command in a popup of the menu resource, as the popup shows it
// when it opens.
bool MenuItemEnabled(HWND wizard, UINT menuId, int popupIndex, UINT command)
{
    HMENU menu = ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(menuId));
    HMENU popup = ::GetSubMenu(menu, popupIndex);
    ::SendMessageA(wizard, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(popupIndex, FALSE));
    const UINT state = ::GetMenuState(popup, command, MF_BYCOMMAND);
    ::DestroyMenu(menu);
    return (state & (MF_GRAYED | MF_DISABLED)) == 0;
}

// The tray menu's Start, Stop and Exit and the Tools menu's player as "SPXT", "-" for disabled.
std::string MenuState(HWND wizard)
{
    std::string state;
    state += MenuItemEnabled(wizard, IDR_KELDRA_TRAY_MENU, 0, ID_KELDRA_CAPTURE_START) ? 'S' : '-';
    state += MenuItemEnabled(wizard, IDR_KELDRA_TRAY_MENU, 0, ID_KELDRA_CAPTURE_STOP) ? 'P' : '-';
    state += MenuItemEnabled(wizard, IDR_KELDRA_TRAY_MENU, 0, ID_KELDRA_APP_EXIT) ? 'X' : '-';
    state += MenuItemEnabled(wizard, IDR_KELDRA_MAINFRAME, CKeldraWizardPrpSht::kToolsPopup, ID_KELDRA_TOOLS_PLAYER)
                 ? 'T'
                 : '-';
    return state;
}

// Called by the platform for each top-level window, with its own calling convention: keeps the
// visible pop-up menu window of this process.
BOOL CALLBACK FindOpenPopupMenu(HWND window, LPARAM data)
{
    char name[16] = "";
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    ::GetClassNameA(window, name, sizeof name);
    if (process != ::GetCurrentProcessId() || std::string(name) != "#32768" || !::IsWindowVisible(window))
        return TRUE;
    *reinterpret_cast<HWND*>(data) = window;
    return FALSE;
}

// The visible pop-up menu window of this process, or null.
HWND OpenPopupMenu()
{
    HWND found = nullptr;
    ::EnumWindows(FindOpenPopupMenu, reinterpret_cast<LPARAM>(&found));
    return found;
}

// The items' texts of the menu, one a line ("" for a separator).
std::string MenuTexts(HMENU menu)
{
    std::string texts;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
    {
        char text[128] = "";
        ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        texts += std::string(text) + "\n";
    }
    return texts;
}

// The extent of the widest item text and the height of one line in the system's menu font.
SIZE MenuTextExtent(HMENU menu)
{
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HFONT font = ::CreateFontIndirectA(&metrics.lfMenuFont);
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font);
    SIZE extent = {};
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
    {
        char text[128] = "";
        ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        RECT rect = {};
        ::DrawTextA(dc, text, -1, &rect, DT_CALCRECT | DT_SINGLELINE);
        extent.cx = std::max<LONG>(extent.cx, rect.right);
        extent.cy = std::max<LONG>(extent.cy, rect.bottom);
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    ::DeleteObject(font);
    return extent;
}

// A short recording started from the Target page, stopped with Finish, then Switch to Full Mode.
void RecordAndSwitch(DriverWindow& sheet)
{
    if (!WaitForText(sheet, kFinish, "&Stop Capturing"))
        throw std::runtime_error("no recording");
    WaitUntil([&] { return ShownFrames(sheet) >= 5; }, kWaitMs);
    sheet.PostClick(kFinish);
    if (!WaitForText(sheet, kFinish, "&Start Capturing"))
        throw std::runtime_error("the recording does not stop");
    sheet.PostClick(100);
}

// A capture control that forwards to the toolkit's but fails its start with the scripted result,
// as an ASF start fails on a machine without the media player's components, which the session
// cannot produce.
class FailingStartCapture : public CForwardingCapture
{
public:
    explicit FailingStartCapture(IVexoraCapture* pReal) : CForwardingCapture(pReal) {}
    HRESULT STDMETHODCALLTYPE Start(LONG) override { return failure; }
    HRESULT failure = E_FAIL;
};

// A user's pick in a list: the selection moves and the owner hears of it.
void Pick(HWND combo, LRESULT item)
{
    ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    ::SendMessageA(::GetParent(combo), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(combo), CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(combo));
}

// Whether this thread can take the key for itself now, that is, nobody holds it; given back at once.
bool KeyIsFree(UINT modifiers, UINT virtualKey)
{
    const int kTestHotkeyId = 0x7F00;
    if (!::RegisterHotKey(nullptr, kTestHotkeyId, modifiers, virtualKey))
        return false;
    ::UnregisterHotKey(nullptr, kTestHotkeyId);
    return true;
}

// The application with its models and the hidden frame, as the wizard's start leaves them; the
// source a small region of the desktop, the report off.
class WizardTest : public FrameFixture
{
protected:
    WizardTest() : FrameFixture(FrameShown::Hidden) {}

    void SetUp() override
    {
        ::DeleteFileA(DocumentsCapture().c_str());
        ASSERT_NO_FATAL_FAILURE(FrameFixture::SetUp());
        m_settings->SetShowCapturingReport(FALSE);
        RecordScreenRegion(*m_source.Get(), kRegion);
    }
    void TearDown() override
    {
        FrameFixture::TearDown();
        ::DeleteFileA(DocumentsCapture().c_str());
    }

    // Runs the frame's Wizard command with the driver's scripts; the driver's failures.
    std::string RunWizard(DialogDriver& driver)
    {
        driver.Start();
        m_frame->SendMessage(WM_COMMAND, ID_KELDRA_FILE_WIZARD);
        return driver.Finish();
    }
    // Moves the sheet to the page with Next.
    static void GoTo(DriverWindow& sheet, int index)
    {
        while (ActiveIndex(sheet) < index)
            sheet.Click(kNext);
    }
};

TEST_F(WizardTest, PagesSetTheirButtonsAndTexts)
{
    DialogDriver driver;
    bool frameVisible = true;
    std::string welcomeFont;
    LONG welcomeWeight = 0;
    std::string buttons[4];
    std::string texts;
    std::string capturingFields;
    driver.Expect([&](DriverWindow& sheet) {
        frameVisible = ::IsWindowVisible(m_frame->m_hWnd) != FALSE;
        DriverWindow welcome = ActivePage(sheet);
        LOGFONTA font = {};
        ::GetObjectA(
            reinterpret_cast<HFONT>(::SendMessageA(welcome.Item(IDC_KELDRA_WIZARD_WELCOME_TITLE), WM_GETFONT, 0, 0)),
            sizeof font, &font);
        welcomeFont = font.lfFaceName;
        welcomeWeight = font.lfWeight;
        buttons[0] = ButtonState(sheet);
        texts = sheet.Text(kFinish) + "|" + sheet.Text(IDCANCEL) + "|" + sheet.Text(100) + "|" + sheet.Text(101) + "|" +
                sheet.Text(103) + "|" + sheet.Text(102);
        for (int page = 1; page < 3; ++page)
        {
            sheet.Click(kNext);
            buttons[page] = ButtonState(sheet);
        }
        // The Capturing page, reached here without a recording, shows nothing yet.
        ::SendMessageA(sheet.Handle(), PSM_SETCURSEL, 3, 0);
        buttons[3] = ButtonState(sheet);
        DriverWindow capturing = ActivePage(sheet);
        for (int id : {IDC_KELDRA_WIZARD_CAPTURED_FRAMES, IDC_KELDRA_WIZARD_DROPPED_FRAMES, IDC_KELDRA_WIZARD_ELAPSED,
                       IDC_KELDRA_WIZARD_STATE})
            capturingFields += capturing.Text(id) + ";";
        sheet.PostClick(100);
    });
    EXPECT_EQ("", RunWizard(driver));
    EXPECT_FALSE(frameVisible) << "the frame is hidden while the wizard runs";
    EXPECT_EQ("Verdana Bold", welcomeFont);
    EXPECT_EQ(FW_BOLD, welcomeWeight);
    EXPECT_EQ("-N-+", buttons[0]);
    EXPECT_EQ("BNF+", buttons[1]);
    EXPECT_EQ("B-F+", buttons[2]);
    EXPECT_EQ("--F-", buttons[3]);
    EXPECT_EQ("&Start Capturing|E&xit|S&witch to Full Mode|Always start the application using the Wi&zard "
              "interface|Capture &Options...|&Tools",
              texts);
    EXPECT_EQ("N/A;N/A;N/A;N/A;", capturingFields);
    EXPECT_TRUE(m_frame->IsWindowVisible()) << "Switch to Full Mode shows the frame";
}

TEST_F(WizardTest, AddedControlsFollowTheHelpButtonInTheTabOrder)
{
    std::vector<int> order;
    std::vector<LONG> styles;
    DialogDriver driver;
    driver.Expect([&](DriverWindow& sheet) {
        for (HWND control = sheet.Item(kNext); control && order.size() < 9; control = ::GetWindow(control, GW_HWNDNEXT))
            order.push_back(::GetDlgCtrlID(control));
        for (int id : kAddedControls)
            styles.push_back(::GetWindowLongA(sheet.Item(id), GWL_STYLE));
        sheet.PostClick(100);
    });
    EXPECT_EQ("", RunWizard(driver));
    EXPECT_EQ((std::vector<int>{kNext, kBack, kFinish, IDCANCEL, IDHELP, 100, 101, 103, 102}), order);
    ASSERT_EQ(4u, styles.size());
    for (LONG style : styles)
        EXPECT_EQ(static_cast<LONG>(WS_CHILD | WS_VISIBLE | WS_TABSTOP), style & (WS_CHILD | WS_VISIBLE | WS_TABSTOP));
    EXPECT_EQ(BS_AUTOCHECKBOX, styles[1] & BS_TYPEMASK) << "Always start... is a check box";
}

// Opened from the main window of a run begun from a worklist file, the wizard's box shows the
// stored "Always start..." and leaves it stored.
TEST_F(WizardTest, AlwaysStartShowsTheStoredModeInARunBegunFromAFile)
{
    ProgramRegistryKey::WriteDword("Mode", "Mode", 1);
    const char* argument = "C:\\x.mcw";
    m_app.m_commandLine.ParseArguments(1, &argument);
    ASSERT_FALSE(m_app.IsStartInWizardMode());
    int shown = -1;
    DialogDriver driver;
    driver.Expect([&](DriverWindow& sheet) {
        shown = sheet.Checked(101) ? 1 : 0;
        sheet.PostClick(100);
    });
    EXPECT_EQ("", RunWizard(driver));
    EXPECT_EQ(1, shown);
    EXPECT_EQ(1u, ProgramRegistryKey::ReadDword("Mode", "Mode", 2));
}

TEST_F(WizardTest, AboutOpensTheAboutDialog)
{
    DialogDriver driver;
    HWND wizard = nullptr;
    std::string aboutCaption;
    driver.Expect([&](DriverWindow& sheet) {
        wizard = sheet.Handle();
        ActivePage(sheet);
        ::PostMessageA(ActivePage(sheet).Item(IDC_KELDRA_WIZARD_WELCOME_ABOUT), BM_CLICK, 0, 0);
    });
    driver.Expect([&](DriverWindow& about) {
        aboutCaption = about.Caption();
        about.Click(IDOK);
        ::PostMessageA(::GetDlgItem(wizard, 100), BM_CLICK, 0, 0);
    });
    EXPECT_EQ("", RunWizard(driver));
    EXPECT_NE(std::string::npos, aboutCaption.find("About")) << aboutCaption;
}

// Join Files from the Tools menu opens the join dialog over the wizard with an empty list, though
// the worklist has two selected items, and the destination typed there is remembered; a failure
// that leaves the dialog (its video Properties command while no compressor is chosen, which the
// toolkit refuses) is shown in the wizard's error box, and the wizard goes on.
TEST_F(WizardTest, JoinFilesOpensOverTheWizardWithAnEmptyListAndShowsAFailure)
{
    for (const char* name : {"a.avi", "b.avi"})
        m_worklist->AddFile(m_folder.Path().c_str(), name);
    CArray<int> flags;
    flags.Add(1);
    flags.Add(1);
    m_worklist->SetSelection(flags);
    AttendedBoxes attended;
    const std::string destination = m_folder.Path() + "\\joined.avi";
    HWND wizard = nullptr;
    HWND owner = nullptr;
    int listed = -1;
    bool propertiesEnabled = true;
    std::string text;
    const auto postJoinFiles = [&] { ::PostMessageA(wizard, WM_COMMAND, ID_KELDRA_TOOLS_JOIN_FILES, 0); };
    DialogDriver driver;
    driver.Expect([&](DriverWindow& sheet) {
        wizard = sheet.Handle();
        postJoinFiles();
    });
    driver.Expect(
        [&](DriverWindow& w) {
            owner = ::GetWindow(w.Handle(), GW_OWNER);
            listed = static_cast<int>(::SendMessageA(w.Item(IDC_MM_JOIN_FILES), LVM_GETITEMCOUNT, 0, 0));
            w.SetText(IDC_MM_JOIN_DESTINATION, destination);
            w.Click(IDOK);
            postJoinFiles();
        },
        "Join Files");
    driver.Expect(
        [&](DriverWindow& w) {
            const HWND properties = w.Item(IDC_MM_JOIN_VIDEO_PROPERTIES);
            propertiesEnabled = ::IsWindowEnabled(properties) != FALSE;
            ::PostMessageA(w.Handle(), WM_COMMAND, MAKEWPARAM(IDC_MM_JOIN_VIDEO_PROPERTIES, BN_CLICKED),
                           reinterpret_cast<LPARAM>(properties));
        },
        "Join Files");
    driver.Expect([&](DriverWindow& box) {
        text = box.Text(kMessageBoxTextId);
        box.Click(IDOK);
        ::PostMessageA(::GetDlgItem(wizard, 100), BM_CLICK, 0, 0);
    });
    EXPECT_EQ("", RunWizard(driver));
    EXPECT_EQ(wizard, owner);
    EXPECT_EQ(0, listed);
    EXPECT_FALSE(propertiesEnabled) << "no video compressor is chosen";
    EXPECT_EQ(std::string(CVxHRFailedException(E_INVALIDARG).GetText()), text);
    JoinFilesOptions stored;
    m_settings->GetJoinFilesSettings(stored);
    EXPECT_EQ(destination, std::string(stored.destinationFile));
    EXPECT_TRUE(m_frame->IsWindowVisible()) << "the wizard went on to Switch to Full Mode";
}

// Replace Audio from the Tools menu with a replacer that cannot be built (its play control
// cannot be created): the replacer's box, then the wizard's error box with its text for a failure
// without one; nothing leaves the command and the wizard goes on.
TEST_F(WizardTest, AFailureOfReplaceAudioIsShownInTheWizardsErrorBox)
{
    AttendedBoxes attended;
    const RefusedClass refused(CLSID_VexoraPlay);
    ASSERT_TRUE(refused.Refuses());
    HWND wizard = nullptr;
    std::string replacerText, wizardText;
    DialogDriver driver;
    driver.Expect([&](DriverWindow& sheet) {
        wizard = sheet.Handle();
        ::PostMessageA(wizard, WM_COMMAND, ID_KELDRA_TOOLS_REPLACE_AUDIO, 0);
    });
    driver.Expect(
        [&](DriverWindow& box) {
            replacerText = box.Text(kMessageBoxTextId);
            box.Click(IDOK);
        },
        "Replace Audio");
    driver.Expect([&](DriverWindow& box) {
        wizardText = box.Text(kMessageBoxTextId);
        box.Click(IDOK);
        ::PostMessageA(::GetDlgItem(wizard, 100), BM_CLICK, 0, 0);
    });
    EXPECT_EQ("", RunWizard(driver));
    EXPECT_EQ("Can't instantiate player library.", replacerText);
    EXPECT_EQ("Unknown error occurred.", wizardText);
    EXPECT_TRUE(m_frame->IsWindowVisible()) << "the wizard went on to Switch to Full Mode";
}

// Help on each page the user can reach asks the application for that page's dialog; all four
// pages share one topic, which a request without the page's id (the default topic) would miss.
TEST_F(WizardTest, HelpOpensTheActivePagesTopic)
{
    HelpRecorder help;
    const int pages[] = {0, 1, 2};
    std::vector<std::vector<std::pair<UINT, DWORD_PTR>>> calls;
    DialogDriver driver;
    driver.Expect([&](DriverWindow& sheet) {
        for (int index : pages)
        {
            GoTo(sheet, index);
            HelpRecorder::calls.clear();
            sheet.Click(IDHELP);
            calls.push_back(HelpRecorder::calls);
        }
        sheet.PostClick(100);
    });
    EXPECT_EQ("", RunWizard(driver));
    const std::vector<std::pair<UINT, DWORD_PTR>> topic = {{CKeldraHtmlHelp::kHelpContext, 5704}};
    ASSERT_EQ(std::size(pages), calls.size());
    for (size_t index = 0; index < calls.size(); ++index)
        EXPECT_EQ(topic, calls[index]) << "page " << pages[index];
}

TEST_F(WizardTest, StartCapturingRecordsTheDesktopToTheDocumentsFolder)
{
    DialogDriver driver;
    std::string stopCaption;
    std::string recordingButtons;
    std::string afterStop;
    std::string menus[3];
    int frames = -1;
    driver.Expect(
        [&](DriverWindow& sheet) {
            menus[0] = MenuState(sheet.Handle());
            GoTo(sheet, 2);
            menus[1] = MenuState(sheet.Handle());
            sheet.PostClick(kFinish);
            if (!WaitForText(sheet, kFinish, "&Stop Capturing"))
                throw std::runtime_error("no recording");
            stopCaption = sheet.Text(kFinish);
            recordingButtons = ButtonState(sheet) + std::to_string(ActiveIndex(sheet));
            menus[2] = MenuState(sheet.Handle());
            // About two seconds of a small region.
            WaitUntil([&] { return ShownFrames(sheet) >= 20; }, kWaitMs);
            frames = ShownFrames(sheet);
            sheet.PostClick(kFinish);
            if (!WaitForText(sheet, kFinish, "&Start Capturing"))
                throw std::runtime_error("the recording does not stop");
            // The completion that follows the state change brings the page of the start back.
            WaitUntil([&] { return ActiveIndex(sheet) != 3; }, kWaitMs);
            afterStop = ButtonState(sheet) + std::to_string(ActiveIndex(sheet));
            sheet.PostClick(100);
        },
        "", 60000);
    EXPECT_EQ("", RunWizard(driver));
    EXPECT_EQ("&Stop Capturing", stopCaption);
    EXPECT_EQ("--F-3", recordingButtons) << "the Capturing page while recording";
    EXPECT_GT(frames, 0);
    EXPECT_EQ("B-F+2", afterStop) << "back on the Target page";
    // Start waits for the Welcome page to go; the frame's Exit stays disabled while the wizard runs;
    // the tools wait for the recording to end.
    EXPECT_EQ("---T", menus[0]);
    EXPECT_EQ("S--T", menus[1]);
    EXPECT_EQ("-P--", menus[2]);
    const std::string recorded = DocumentsCapture();
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    ASSERT_TRUE(::GetFileAttributesExA(recorded.c_str(), GetFileExInfoStandard, &data)) << recorded;
    EXPECT_GT(data.nFileSizeLow, 0u);
    // Back in the main window: the recording listed and selected, the status idle.
    EXPECT_TRUE(m_frame->IsWindowVisible());
    ASSERT_EQ(1, m_worklist->GetCount());
    EXPECT_STRCASEEQ(recorded.c_str(), m_worklist->GetItem(0)->GetFullPath());
    EXPECT_TRUE(m_worklist->GetItem(0)->IsSelected());
    EXPECT_EQ(0, m_frame->GetStatusMode());
    EXPECT_EQ(1, ::SendMessageA(m_frame->GetWorklistPane().GetThumbnailView()->m_hWnd, LVM_GETSELECTEDCOUNT, 0, 0))
        << "the list shows the selection";
}

TEST_F(WizardTest, EachPagesTextsFitAndTheAddedControlsOverlapNoButton)
{
    DialogDriver driver;
    std::string faults;
    driver.Expect(
        [&](DriverWindow& sheet) {
            for (int page = 0; page < 3; ++page)
            {
                GoTo(sheet, page);
                for (const std::string& fault :
                     FindControlFitFaults(sheet.Handle(), "wizard page " + std::to_string(page)))
                    faults += fault + "\n";
            }
            sheet.PostClick(100);
        },
        "", 60000);
    EXPECT_EQ("", RunWizard(driver));
    EXPECT_EQ("", faults);
}

TEST_F(WizardTest, TheTrayIconTellsItIsCapturingAndItsMenuShowsAndRunsItsItems)
{
    DialogDriver driver;
    std::string tip;
    std::string texts;
    RECT popupClient = {};
    SIZE textExtent = {};
    bool stopped = false;
    driver.Expect(
        [&](DriverWindow& sheet) {
            GoTo(sheet, 2);
            sheet.PostClick(kFinish);
            if (!WaitForText(sheet, kFinish, "&Stop Capturing"))
                throw std::runtime_error("no recording");
            // The pointer resting on the icon sets the tip that says what the program does.
            ::SendMessageA(sheet.Handle(), CKeldraWizardPrpSht::kTrayMessage, 0, WM_MOUSEMOVE);
            tip = m_frame->GetWizard().GetTrayIcon().GetTip().GetString();
            // A right click on the icon opens the menu in the sheet's own loop.
            ::PostMessageA(sheet.Handle(), CKeldraWizardPrpSht::kTrayMessage, 0, WM_RBUTTONUP);
            HWND popup = nullptr;
            if (!WaitUntil([&] { return (popup = OpenPopupMenu()) != nullptr; }, kWaitMs))
                throw std::runtime_error("the tray menu did not open");
            HMENU menu = reinterpret_cast<HMENU>(::SendMessageA(popup, MN_GETHMENU, 0, 0));
            texts = MenuTexts(menu);
            textExtent = MenuTextExtent(menu);
            ::GetClientRect(popup, &popupClient);
            // Its Stop item, chosen by its mnemonic, ends the recording.
            ::PostMessageA(popup, WM_CHAR, 'p', 0);
            stopped = WaitForText(sheet, kFinish, "&Start Capturing");
            if (OpenPopupMenu())
                ::PostMessageA(OpenPopupMenu(), WM_KEYDOWN, VK_ESCAPE, 0);
            WaitUntil([&] { return ActiveIndex(sheet) != 3; }, kWaitMs);
            sheet.PostClick(100);
        },
        "", 60000);
    EXPECT_EQ("", RunWizard(driver));
    EXPECT_EQ("Kova Scenecraft - Capturing", tip);
    EXPECT_EQ("&Start Capturing\nSto&p Capturing\n&Pause Capturing\n&Resume Capturing\nCapture &Next frame\n\nE&xit\n",
              texts);
    // Every item's text fits the pop-up, and there is a line for each item.
    EXPECT_GT(popupClient.right, textExtent.cx) << "the pop-up is narrower than its texts";
    EXPECT_GE(popupClient.bottom, 6 * textExtent.cy) << "the pop-up is lower than its items";
    EXPECT_TRUE(stopped) << "Stop Capturing did not end the recording";
}

TEST_F(WizardTest, TheTargetPageFixesExtensionsWhenTheEditIsLeftAndNeverRenamesAFile)
{
    const std::string existing = m_folder.Path() + "\\Existing.mpg";
    HANDLE file = ::CreateFileA(existing.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ::CloseHandle(file);
    const struct
    {
        std::string typed;
        std::string shown;
        bool speedup;
    } cases[] = {
        {m_folder.Path() + "\\Movie.mpg", m_folder.Path() + "\\Movie.avi", true},
        {m_folder.Path() + "\\Movie.asf", m_folder.Path() + "\\Movie.asf", false},
        {m_folder.Path() + "\\Movie", m_folder.Path() + "\\Movie.avi", true},
        {"Bare.avi", "Bare.avi", true},
        {existing, m_folder.Path() + "\\Existing.avi", true},
    };
    std::string results;
    DialogDriver driver;
    driver.Expect([&](DriverWindow& sheet) {
        GoTo(sheet, 2);
        DriverWindow page = ActivePage(sheet);
        HWND edit = page.Item(IDC_KELDRA_WIZARD_TARGET_FILE);
        for (const auto& c : cases)
        {
            page.SetText(IDC_KELDRA_WIZARD_TARGET_FILE, c.typed);
            // The edit tells its page that it lost the focus, as it does when the user leaves it.
            ::SendMessageA(page.Handle(), WM_COMMAND, MAKEWPARAM(IDC_KELDRA_WIZARD_TARGET_FILE, EN_KILLFOCUS),
                           reinterpret_cast<LPARAM>(edit));
            results += page.Text(IDC_KELDRA_WIZARD_TARGET_FILE) +
                       (page.Enabled(IDC_KELDRA_WIZARD_TARGET_SPEEDUP) ? " speedup\n" : " no speedup\n");
        }
        sheet.PostClick(100);
    });
    EXPECT_EQ("", RunWizard(driver));
    std::string expected;
    for (const auto& c : cases)
        expected += c.shown + (c.speedup ? " speedup\n" : " no speedup\n");
    EXPECT_EQ(expected, results);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(existing.c_str())) << "the file on disk keeps its name";
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA((m_folder.Path() + "\\Existing.avi").c_str()));
    // The wizard remembers the last path for its next run.
    CString path;
    int kind = -1;
    BOOL area = TRUE;
    m_settings->GetWizardSourceSelection(path, kind, area);
    EXPECT_STREQ((m_folder.Path() + "\\Existing.avi").c_str(), path);
}

TEST_F(WizardTest, ATargetPathOf260CharactersRevertsWithAnError)
{
    AttendedBoxes attended;
    const std::string tooLong = "C:\\" + std::string(256, 'a') + ".avi";
    std::string before;
    std::string after;
    std::string message;
    HWND wizard = nullptr;
    std::thread typing;
    DialogDriver driver;
    driver.Expect([&](DriverWindow& sheet) {
        wizard = sheet.Handle();
        GoTo(sheet, 2);
        before = ActivePage(sheet).Text(IDC_KELDRA_WIZARD_TARGET_FILE);
        // The error box is modal inside the edit's change: typed from a thread of its own.
        HWND edit = ActivePage(sheet).Item(IDC_KELDRA_WIZARD_TARGET_FILE);
        typing = std::thread(
            [edit, &tooLong] { ::SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(tooLong.c_str())); });
    });
    driver.Expect([&](DriverWindow& box) {
        message = box.Text(kMessageBoxTextId);
        box.PostClick(IDOK);
        typing.join();
        DriverWindow sheet(wizard);
        after = ActivePage(sheet).Text(IDC_KELDRA_WIZARD_TARGET_FILE);
        sheet.PostClick(100);
    });
    EXPECT_EQ("", RunWizard(driver));
    if (typing.joinable())
        typing.join();
    EXPECT_EQ("File name or extension is too long.", message);
    EXPECT_EQ(DocumentsCapture(), before) << "a fresh profile's target";
    EXPECT_EQ(before, after);
}

struct PickedKindRow
{
    int radio;
    const char* message;
};

const PickedKindRow kPickedKindRows[] = {
    {IDC_KELDRA_WIZARD_SOURCE_PICKED_WINDOW,
     "You need to select source window before you can start capturing.\nEither you didn't specify any source "
     "window or the selected source window has become invalid."},
    {IDC_KELDRA_WIZARD_SOURCE_AREA, "You need to select the desktop area before you can start capturing."},
};

class PickedKindTest : public WizardTest, public ::testing::WithParamInterface<PickedKindRow>
{
};

TEST_P(PickedKindTest, APickedKindWithoutItsWindowOrAreaShowsTheSelectSourcePage)
{
    const PickedKindRow& c = GetParam();
    SCOPED_TRACE(c.radio);
    m_source->GetScreenCaptureModel()->SetEnableRegion(FALSE);
    AttendedBoxes attended;
    HWND wizard = nullptr;
    std::string message;
    int page = -1;
    std::string tools;
    DialogDriver driver;
    driver.Expect([&](DriverWindow& sheet) {
        wizard = sheet.Handle();
        GoTo(sheet, 1);
        DriverWindow source = ActivePage(sheet);
        source.Click(c.radio);
        tools = std::string(source.Enabled(IDC_KELDRA_WIZARD_SOURCE_SELECT_WINDOW) ? "W" : "-") +
                (source.Enabled(IDC_KELDRA_WIZARD_SOURCE_SELECT_AREA) ? "A" : "-");
        sheet.Click(kNext);
        sheet.PostClick(kFinish);
    });
    driver.Expect([&](DriverWindow& box) {
        message = box.Text(kMessageBoxTextId);
        DriverWindow sheet(wizard);
        page = ActiveIndex(sheet);
        box.PostClick(IDOK);
        // Back to the whole desktop, so that the switch asks nothing.
        WaitUntil([&] { return ::IsWindowEnabled(wizard) != FALSE; }, kWaitMs);
        ActivePage(sheet).Click(IDC_KELDRA_WIZARD_SOURCE_DESKTOP);
        sheet.PostClick(100);
    });
    EXPECT_EQ("", RunWizard(driver));
    EXPECT_EQ(c.message, message);
    EXPECT_EQ(1, page) << "the Select Source page";
    EXPECT_EQ(c.radio == IDC_KELDRA_WIZARD_SOURCE_AREA ? "-A" : "W-", tools);
    EXPECT_NE(CKeldraSourceModel::Capturing, m_source->GetCaptureState());
}

INSTANTIATE_TEST_SUITE_P(WizardTest, PickedKindTest, ::testing::ValuesIn(kPickedKindRows));

TEST_F(WizardTest, StartQuestionsAnswerAndTheirCheckBoxesAsTheWizardAsks)
{
    CKeldraWizardPrpSht& wizard = m_frame->GetWizard();
    // Interleave: 1 goes on, 2 gives the start up; the check box is stored only with Yes.
    // Rounding: 0 rounds, 1 gives up; the check box is stored either way.
    const struct
    {
        bool round;
        BOOL warn;
        int button;
        bool tick;
        int answer;
        BOOL warnAfter;
    } cases[] = {
        {false, TRUE, 100, true, 1, FALSE}, {false, TRUE, 100, false, 1, TRUE}, {false, TRUE, 101, true, 2, TRUE},
        {false, FALSE, 0, false, 1, FALSE}, {true, TRUE, 100, true, 0, FALSE},  {true, TRUE, 101, true, 1, FALSE},
        {true, TRUE, 101, false, 1, TRUE},  {true, FALSE, 0, false, 0, FALSE},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.round << "/" << c.warn << "/" << c.button << "/" << c.tick);
        if (c.round)
            m_settings->SetWarnRoundToFour(c.warn);
        else
            m_settings->SetWarnFullInterleave(c.warn);
        DialogDriver driver;
        if (c.button)
        {
            driver.Expect([&](DriverWindow& box) {
                if (c.tick)
                    box.Click(kCheckBoxId);
                box.PostClick(c.button);
            });
        }
        driver.Start();
        const int answer = c.round ? wizard.ConfirmRoundSourceBounds() : wizard.ConfirmFullInterleave();
        EXPECT_EQ("", driver.Finish());
        EXPECT_EQ(c.answer, answer);
        EXPECT_EQ(c.warnAfter, c.round ? m_settings->GetWarnRoundToFour() : m_settings->GetWarnFullInterleave());
    }
}

TEST_F(WizardTest, TheRoundingQuestionKeepsTheWizardDisabledWhileItIsUp)
{
    m_settings->SetWarnRoundToFour(TRUE);
    m_source->GetScreenCaptureModel()->SetRegion(RECT{0, 0, 63, 47});
    HWND wizard = nullptr;
    bool enabledDuringQuestion = true;
    bool enabledAfter = false;
    DialogDriver driver;
    driver.Expect([&](DriverWindow& sheet) {
        wizard = sheet.Handle();
        GoTo(sheet, 2);
        sheet.PostClick(kFinish);
    });
    driver.Expect([&](DriverWindow& box) {
        enabledDuringQuestion = ::IsWindowEnabled(wizard) != FALSE;
        box.PostClick(101);
        enabledAfter = WaitUntil([&] { return ::IsWindowEnabled(wizard) != FALSE; }, kWaitMs);
        DriverWindow(wizard).PostClick(100);
    });
    EXPECT_EQ("", RunWizard(driver));
    EXPECT_FALSE(enabledDuringQuestion);
    EXPECT_TRUE(enabledAfter);
    EXPECT_NE(CKeldraSourceModel::Capturing, m_source->GetCaptureState());
    // The abandoned start still lists its path.
    ASSERT_EQ(1, m_worklist->GetCount());
    EXPECT_STRCASEEQ(DocumentsCapture().c_str(), m_worklist->GetItem(0)->GetFullPath());
    EXPECT_TRUE(m_worklist->GetItem(0)->IsSelected());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(DocumentsCapture().c_str())) << "nothing recorded";
}

struct ListedRecordingRow
{
    const char* name;
    bool existingFile;
    BOOL addRenamed;
    bool listedBefore;
    int count;
    bool renamedSelected;
};

const ListedRecordingRow kListedRecordingRows[] = {
    {"renamed, adding on", true, TRUE, false, 1, true},
    {"renamed, adding off", true, FALSE, false, 0, false},
    {"already listed", false, FALSE, true, 2, false},
};

class ListedRecordingTest : public WizardTest, public ::testing::WithParamInterface<ListedRecordingRow>
{
};

TEST_P(ListedRecordingTest, ARecordingIsListedAndSelectedAsTheWorklistAsks)
{
    // A renamed recording is listed only when the worklist adds renamed files; a listed path is
    // only selected.
    const ListedRecordingRow& c = GetParam();
    SCOPED_TRACE(c.name);
    const std::string requested = DocumentsCapture();
    if (c.existingFile)
    {
        HANDLE file = ::CreateFileA(requested.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ::CloseHandle(file);
    }
    m_worklist->m_addCapturedFiles = c.addRenamed;
    if (c.listedBefore)
    {
        m_worklist->AddFile(m_folder.Path().c_str(), "Other.avi");
        const std::string folder = requested.substr(0, requested.rfind('\\'));
        m_worklist->AddFile(folder.c_str(), "Capture.avi");
        m_worklist->SelectOnly(0);
    }
    HWND wizard = nullptr;
    DialogDriver driver;
    driver.Expect(
        [&](DriverWindow& sheet) {
            wizard = sheet.Handle();
            GoTo(sheet, 2);
            sheet.PostClick(kFinish);
            if (!c.existingFile)
                RecordAndSwitch(sheet);
        },
        "", 60000);
    if (c.existingFile)
    {
        driver.Expect(
            [&](DriverWindow& overwrite) {
                overwrite.PostClick(IDC_VX_OVERWRITE_RENAME);
                DriverWindow sheet(wizard);
                RecordAndSwitch(sheet);
            },
            "Overwrite", 60000);
    }
    EXPECT_EQ("", RunWizard(driver));
    EXPECT_EQ(c.count, m_worklist->GetCount());
    if (c.renamedSelected)
    {
        ASSERT_EQ(1, m_worklist->GetCount());
        const CString renamed = m_worklist->GetItem(0)->GetFullPath();
        EXPECT_STRCASENE(requested.c_str(), renamed);
        EXPECT_TRUE(m_worklist->GetItem(0)->IsSelected());
        ::DeleteFileA(renamed);
    }
    if (c.listedBefore)
    {
        EXPECT_FALSE(m_worklist->GetItem(0)->IsSelected());
        EXPECT_TRUE(m_worklist->GetItem(1)->IsSelected());
    }
    ::DeleteFileA(requested.c_str());
}

INSTANTIATE_TEST_SUITE_P(WizardTest, ListedRecordingTest, ::testing::ValuesIn(kListedRecordingRows));

// The remembered selection as the wizard reads it when it opens and writes it when it goes. The
// sheet runs here without the source model, whose source would otherwise decide the kind shown.
TEST_F(WizardTest, TheStoredSourceSelectionIsReadAndWrittenWithItsEdgeCases)
{
    const std::string stored = m_folder.Path() + "\\Stored.avi";
    const std::string documents = DocumentsCapture();
    // Rows run in order: a stored kind out of range leaves the kind of the row before.
    const struct
    {
        const char* name;
        std::string path;
        int kind;
        BOOL area;
        int shownRadio;
        std::string shownPath;
        int savedKind;
        BOOL savedArea;
    } rows[] = {
        {"desktop with the area flag is the area kind", stored, 0, TRUE, IDC_KELDRA_WIZARD_SOURCE_AREA, stored, 0,
         TRUE},
        {"the area flag counts for the desktop only", stored, 2, TRUE, IDC_KELDRA_WIZARD_SOURCE_ACTIVE_CLIENT, stored,
         2, FALSE},
        {"picked window", stored, 3, FALSE, IDC_KELDRA_WIZARD_SOURCE_PICKED_WINDOW, stored, 3, FALSE},
        {"a kind past the last keeps the kind", stored, 4, TRUE, IDC_KELDRA_WIZARD_SOURCE_PICKED_WINDOW, stored, 3,
         FALSE},
        {"a negative kind keeps the kind", stored, -1, FALSE, IDC_KELDRA_WIZARD_SOURCE_PICKED_WINDOW, stored, 3, FALSE},
        {"an empty path takes the default", "", 0, FALSE, IDC_KELDRA_WIZARD_SOURCE_DESKTOP, documents, 0, FALSE},
        {"a path of 260 characters takes the default", "C:\\" + std::string(253, 'a') + ".avi", 1, FALSE,
         IDC_KELDRA_WIZARD_SOURCE_ACTIVE_WINDOW, documents, 1, FALSE},
        {"a name with ? takes the default", m_folder.Path() + "\\What?.avi", 0, FALSE, IDC_KELDRA_WIZARD_SOURCE_DESKTOP,
         documents, 0, FALSE},
    };
    const int radios[] = {IDC_KELDRA_WIZARD_SOURCE_DESKTOP, IDC_KELDRA_WIZARD_SOURCE_ACTIVE_WINDOW,
                          IDC_KELDRA_WIZARD_SOURCE_ACTIVE_CLIENT, IDC_KELDRA_WIZARD_SOURCE_PICKED_WINDOW,
                          IDC_KELDRA_WIZARD_SOURCE_AREA};
    CKeldraWizardPrpSht& wizard = m_frame->GetWizard();
    ASSERT_FALSE(wizard.HasModel());
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        m_settings->SetWizardSourceSelection(row.path.c_str(), row.kind, row.area);
        std::vector<int> checked;
        std::string shownPath;
        DialogDriver driver;
        driver.Expect([&](DriverWindow& sheet) {
            GoTo(sheet, 1);
            for (int radio : radios)
            {
                if (ActivePage(sheet).Checked(radio))
                    checked.push_back(radio);
            }
            GoTo(sheet, 2);
            shownPath = ActivePage(sheet).Text(IDC_KELDRA_WIZARD_TARGET_FILE);
            sheet.PostClick(IDCANCEL);
        });
        driver.Start();
        EXPECT_EQ(IDCANCEL, wizard.DoModal());
        EXPECT_EQ("", driver.Finish());
        EXPECT_EQ(std::vector<int>{row.shownRadio}, checked);
        EXPECT_EQ(row.shownPath, shownPath);
        CString path;
        int kind = -2;
        BOOL area = -1;
        m_settings->GetWizardSourceSelection(path, kind, area);
        EXPECT_EQ(row.shownPath, static_cast<const char*>(path));
        EXPECT_EQ(row.savedKind, kind);
        EXPECT_EQ(row.savedArea, area);
    }
}

// The Source Options button and "Capture &Options..." run their dialogs over the disabled wizard
// on the application's source model (the hidden main window holds none meanwhile); the global hot
// keys are given up while the sheet runs and taken again when it closes.
TEST_F(WizardTest, SourceAndCaptureOptionsRunOverTheWizardOnTheSourceModel)
{
    m_settings->SetStartStopHotkey(VK_F10, 0);
    const Registration hotkeysRegistered = RegisterHotkeys(m_app);
    ASSERT_FALSE(KeyIsFree(0, VK_F10));
    RefPtr<CKeldraSourceScreenCaptureModel> screen = m_source->GetScreenCaptureModel();
    RefPtr<CKeldraSourceStreamModel> stream = m_source->GetStreamModel();
    screen->SetCursorOption(0);
    stream->SetCaptureMode(0);
    const int kTimeDelayMode = 1;
    HWND wizard = nullptr;
    // For each dialog: the wizard enabled while it is up, the key free meanwhile, the wizard
    // enabled again after it.
    std::string seen[2];
    const auto look = [&](int dialog) {
        seen[dialog] += ::IsWindowEnabled(wizard) ? "enabled," : "disabled,";
        seen[dialog] += KeyIsFree(0, VK_F10) ? "key free," : "key held,";
    };
    const auto back = [&](int dialog) {
        seen[dialog] += WaitUntil([&] { return ::IsWindowEnabled(wizard) != FALSE; }, kWaitMs) ? "back" : "stuck";
    };
    DialogDriver driver;
    driver.Expect([&](DriverWindow& sheet) {
        wizard = sheet.Handle();
        GoTo(sheet, 1);
        // Each click opens a nested modal loop: posted.
        ActivePage(sheet).PostClick(IDC_KELDRA_WIZARD_SOURCE_OPTIONS);
    });
    driver.Expect(
        [&](DriverWindow& options) {
            look(0);
            Pick(options.Item(IDC_KELDRA_SOURCE_CURSOR), CKeldraSourceScreenCaptureModel::CustomCursor);
            options.PostClick(IDOK);
            back(0);
            DriverWindow(wizard).PostClick(103);
        },
        "Source Options");
    driver.Expect(
        [&](DriverWindow& sheet) {
            look(1);
            ::SendMessageA(sheet.Handle(), PSM_SETCURSEL, 0, 0);
            const HWND modes = sheet.Item(IDC_KELDRA_GENERAL_MODE);
            for (LRESULT item = 0; item < ::SendMessageA(modes, CB_GETCOUNT, 0, 0); ++item)
            {
                if (::SendMessageA(modes, CB_GETITEMDATA, static_cast<WPARAM>(item), 0) == kTimeDelayMode)
                    Pick(modes, item);
            }
            sheet.PostClick(IDCANCEL);
            back(1);
            DriverWindow(wizard).PostClick(100);
        },
        "Capture Options");
    EXPECT_EQ("", RunWizard(driver));
    EXPECT_EQ("disabled,key held,back", seen[0]);
    EXPECT_EQ("disabled,key free,back", seen[1]);
    EXPECT_EQ(CKeldraSourceScreenCaptureModel::CustomCursor, screen->GetCursorOption());
    EXPECT_EQ(kTimeDelayMode, stream->GetCaptureMode());
    EXPECT_FALSE(KeyIsFree(0, VK_F10)) << "the keys are the program's again";
}

// A count-down the user aborts starts nothing: no file, the worklist as it was, and the wizard on
// the Target page, ready to start again.
TEST_F(WizardTest, AnAbortedCountDownRecordsNothingAndLeavesTheWizardReady)
{
    m_settings->SetWaitBeforeCapture(TRUE);
    m_settings->SetStartDelay(60);
    HWND wizard = nullptr;
    bool disabledDuringCountDown = false;
    std::string after;
    DialogDriver driver;
    driver.Expect([&](DriverWindow& sheet) {
        wizard = sheet.Handle();
        GoTo(sheet, 2);
        sheet.PostClick(kFinish);
    });
    driver.Expect(
        [&](DriverWindow& countDown) {
            disabledDuringCountDown = !::IsWindowEnabled(wizard);
            countDown.PostClick(IDCANCEL);
            DriverWindow sheet(wizard);
            WaitUntil([&] { return ::IsWindowEnabled(wizard) != FALSE; }, kWaitMs);
            after = sheet.Text(kFinish) + " " + ButtonState(sheet) + std::to_string(ActiveIndex(sheet));
            sheet.PostClick(100);
        },
        "Countdown to Capture");
    EXPECT_EQ("", RunWizard(driver));
    EXPECT_TRUE(disabledDuringCountDown);
    EXPECT_EQ("&Start Capturing B-F+2", after);
    EXPECT_NE(CKeldraSourceModel::Capturing, m_source->GetCaptureState());
    EXPECT_EQ(0, m_worklist->GetCount());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(DocumentsCapture().c_str())) << "nothing recorded";
}

// A start that fails names the media player only for its four failures of an ASF target, after
// the failure's own text; the wizard stays open and ready for the next start.
// The wizard on a capture control whose start fails with the result a case scripts.
class FailingStartWizardTest : public WizardTest
{
protected:
    void SetUp() override
    {
        m_failingStart = UseCaptureControl<FailingStartCapture>();
        ASSERT_NE(nullptr, m_failingStart);
        WizardTest::SetUp();
    }

    FailingStartCapture* m_failingStart = nullptr;
};

TEST_F(FailingStartWizardTest, AFailedStartNamesTheMediaPlayerOnlyForItsFourFailuresOfAnAsfTarget)
{
    AttendedBoxes attended;
    const std::string hint =
        "\nThis format requires Windows Media Player 9.0 (or greater) to be installed, please make "
        "sure you have it in your system.";
    const struct
    {
        const char* target;
        HRESULT failure;
        bool hint;
    } rows[] = {
        {"Failed1.asf", static_cast<HRESULT>(0x80004005), true},
        {"Failed2.ASF", static_cast<HRESULT>(0x8007007E), true},
        {"Failed3.asf", static_cast<HRESULT>(0xC00D0BC6), true},
        {"Failed4.asf", static_cast<HRESULT>(0x80000008), true},
        {"Failed5.asf", static_cast<HRESULT>(0x80070005), false},
        {"Failed6.avi", static_cast<HRESULT>(0x80004005), false},
    };
    const size_t count = std::size(rows);
    std::vector<std::string> texts(count);
    // The page shown with each failure: the start was announced before the control failed it.
    std::vector<int> pages(count, -1);
    HWND wizard = nullptr;
    const auto start = [&](DriverWindow& sheet, size_t row) {
        // A wizard left elsewhere ends, so that the case fails rather than waits.
        if (ActiveIndex(sheet) != 2)
            return sheet.PostClick(100);
        m_failingStart->failure = rows[row].failure;
        ActivePage(sheet).SetText(IDC_KELDRA_WIZARD_TARGET_FILE, m_folder.Path() + "\\" + rows[row].target);
        sheet.PostClick(kFinish);
    };
    DialogDriver driver;
    driver.Expect([&](DriverWindow& sheet) {
        wizard = sheet.Handle();
        GoTo(sheet, 2);
        start(sheet, 0);
    });
    for (size_t row = 0; row < count; ++row)
    {
        driver.Expect([&, row](DriverWindow& box) {
            texts[row] = box.Text(kMessageBoxTextId);
            pages[row] = ActiveIndex(DriverWindow(wizard));
            box.PostClick(IDOK);
            WaitUntil([&] { return !::IsWindow(box.Handle()) && ::IsWindowEnabled(wizard); }, kWaitMs);
            DriverWindow sheet(wizard);
            if (row + 1 < count)
                start(sheet, row + 1);
            else
                sheet.PostClick(100);
        });
    }
    EXPECT_EQ("", RunWizard(driver));
    for (size_t row = 0; row < count; ++row)
    {
        SCOPED_TRACE(rows[row].target);
        const std::string& text = texts[row];
        const size_t at = text.find(hint);
        EXPECT_EQ(2, pages[row]) << "back on the Target page";
        EXPECT_EQ(rows[row].hint, at != std::string::npos) << text;
        if (rows[row].hint)
        {
            EXPECT_GT(at, 0u) << "the failure's own text comes first";
            EXPECT_EQ(text.size(), at + hint.size());
        }
        else
        {
            EXPECT_FALSE(text.empty());
        }
    }
    EXPECT_NE(CKeldraSourceModel::Capturing, m_source->GetCaptureState());
}

// Run with the save question cancelled (true) or never asked (false).
class ExitTest : public WizardTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(ExitTest, ExitEndsTheProgramUnlessTheSaveQuestionIsCancelled)
{
    const bool cancel = GetParam();
    SCOPED_TRACE(cancel);
    AttendedBoxes attended;
    if (cancel)
    {
        // A named worklist with a change the close asks to save.
        const std::string path = m_folder.Path() + "\\Named.mcw";
        m_app.SetWorklistPath(path.c_str());
        m_worklist->AddFile(m_folder.Path().c_str(), "Added.avi");
    }
    HWND frame = m_frame->m_hWnd;
    DialogDriver driver;
    driver.Expect([&](DriverWindow& sheet) { sheet.PostClick(IDCANCEL); });
    if (cancel)
        driver.Expect([&](DriverWindow& question) { question.PostClick(IDCANCEL); });
    driver.Start();
    m_frame->SendMessage(WM_COMMAND, ID_KELDRA_FILE_WIZARD);
    if (cancel)
    {
        EXPECT_TRUE(WaitUntil([&] { return ::IsWindowVisible(frame) != FALSE; }, kWaitMs, true))
            << "the main window comes back";
        EXPECT_EQ("", driver.Finish());
        EXPECT_TRUE(m_frame->GetTrayIcon().IsShown() || !m_settings->GetShowTrayIcon());
    }
    else
    {
        EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(frame); }, kWaitMs, true)) << "the main window closes";
        EXPECT_EQ("", driver.Finish());
    }
}

INSTANTIATE_TEST_SUITE_P(WizardTest, ExitTest, ::testing::Bool());

// Switch to Full Mode hands the chosen source to the main window: the active kinds select
// themselves, a picked kind without its window asks first (No takes the whole desktop), the area
// kind turns the region on. The frame comes back with its bars as they were and its tray icon as
// the setting says.
using Screen = CKeldraSourceScreenCaptureModel;

struct FullModeRow
{
    int radio;
    bool asks;
    bool trayIcon;
    bool (*applied)(const Screen&);
};

const FullModeRow kFullModeRows[] = {
    {IDC_KELDRA_WIZARD_SOURCE_ACTIVE_WINDOW, false, true,
     [](const Screen& s) { return s.IsActiveWindowSource() != FALSE; }},
    {IDC_KELDRA_WIZARD_SOURCE_ACTIVE_CLIENT, false, false,
     [](const Screen& s) { return s.IsActiveClientSource() != FALSE; }},
    {IDC_KELDRA_WIZARD_SOURCE_PICKED_WINDOW, true, true,
     [](const Screen& s) { return s.IsEntireScreenSource() && !s.GetEnableRegion(); }},
    {IDC_KELDRA_WIZARD_SOURCE_AREA, false, false,
     [](const Screen& s) { return s.IsEntireScreenSource() && s.GetEnableRegion(); }},
};

class FullModeTest : public WizardTest, public ::testing::WithParamInterface<FullModeRow>
{
};

TEST_P(FullModeTest, SwitchToFullModeHandsTheSourceKindToTheMainWindow)
{
    const std::string selectFirst =
        "You\x92ve selected to capture from a source window but you either didn't specify any source window or the "
        "selected source window has become invalid.\nDo you want to select source window before switching to full "
        "mode?";
    const FullModeRow& c = GetParam();
    SCOPED_TRACE(c.radio);
    RefPtr<Screen> screen = m_source->GetScreenCaptureModel();
    screen->SelectEntireScreenSource();
    screen->SetEnableRegion(FALSE);
    m_settings->SetShowTrayIcon(c.trayIcon ? TRUE : FALSE);
    // One bar hidden by the user; the switch puts every bar back as it was.
    m_frame->SendMessage(WM_COMMAND, ID_KELDRA_VIEW_SOURCE_BAR);
    m_frame->ShowWindow(SW_SHOW);
    const auto bars = [&] {
        std::vector<std::pair<bool, RECT>> shown;
        for (CControlBar* bar : m_frame->GetControlBars())
        {
            if (!dynamic_cast<CToolBar*>(bar))
                continue;
            RECT rect = {};
            ::GetWindowRect(bar->m_hWnd, &rect);
            ::MapWindowPoints(nullptr, m_frame->m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
            shown.emplace_back(::IsWindowVisible(bar->m_hWnd) != FALSE, rect);
        }
        return shown;
    };
    const auto before = bars();
    std::string question;
    DialogDriver driver;
    driver.Expect([&](DriverWindow& sheet) {
        GoTo(sheet, 1);
        ActivePage(sheet).Click(c.radio);
        sheet.PostClick(100);
    });
    if (c.asks)
        driver.Expect([&](DriverWindow& box) {
            question = box.Text(kMessageBoxTextId);
            box.PostClick(IDNO);
        });
    EXPECT_EQ("", RunWizard(driver));
    EXPECT_EQ(c.asks ? selectFirst : std::string(), question);
    EXPECT_TRUE(c.applied(*screen));
    EXPECT_TRUE(m_frame->IsWindowVisible());
    EXPECT_EQ(c.trayIcon, m_frame->GetTrayIcon().IsShown() != FALSE);
    const auto after = bars();
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i)
    {
        EXPECT_EQ(before[i].first, after[i].first) << "bar " << i;
        EXPECT_TRUE(::EqualRect(&before[i].second, &after[i].second)) << "bar " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(WizardTest, FullModeTest, ::testing::ValuesIn(kFullModeRows));

TEST_F(WizardTest, HotKeysReachTheWizardWhichOpensItsOwnDrawingPad)
{
    const Registration hotkeysRegistered = RegisterHotkeys(m_app);
    const std::pair<UINT, UINT> startStop(m_settings->GetStartStopHotkeyKey(),
                                          m_settings->GetStartStopHotkeyModifiers());
    RefPtr<CKeldraAppDrawingOptionsModel> drawing;
    m_app.GetDrawingOptionsModel(drawing);
    const std::pair<UINT, UINT> drawingKey(drawing->GetStartDrawingHotkeyKey(),
                                           drawing->GetStartDrawingHotkeyModifiers());
    std::string steps;
    DialogDriver driver;
    driver.Expect(
        [&](DriverWindow& sheet) {
            GoTo(sheet, 2);
            if (!PressKeys({startStop}) || !WaitForText(sheet, kFinish, "&Stop Capturing"))
                throw std::runtime_error("the start key does not start");
            steps += "started;";
            // The pad is up once its window exists and has disabled its owner.
            HWND pad = nullptr;
            if (!PressKeys({drawingKey}) || !WaitUntil(
                                                [&] {
                                                    CKeldraDrawingPadWnd* open = CKeldraDrawingPadWnd::GetInstance();
                                                    pad = open ? open->m_hWnd : nullptr;
                                                    return pad && ::IsWindow(pad) && ::IsWindowVisible(pad);
                                                },
                                                kWaitMs))
                throw std::runtime_error("no drawing pad");
            steps += ::GetWindow(pad, GW_OWNER) == sheet.Handle() ? "pad over the wizard;" : "pad of another owner;";
            steps += WaitUntil([&] { return !::IsWindowEnabled(sheet.Handle()); }, kWaitMs) ? "wizard disabled;"
                                                                                            : "wizard enabled;";
            if (!PressKeys({drawingKey}) ||
                !WaitUntil([] { return CKeldraDrawingPadWnd::GetInstance() == nullptr; }, kWaitMs))
                throw std::runtime_error("the pad stays");
            steps += "pad closed;";
            if (!PressKeys({startStop}) || !WaitForText(sheet, kFinish, "&Start Capturing"))
                throw std::runtime_error("the start key does not stop");
            steps += "stopped;";
            WaitUntil([&] { return ActiveIndex(sheet) != 3; }, kWaitMs);
            sheet.PostClick(100);
        },
        "", 90000);
    EXPECT_EQ("", RunWizard(driver));
    EXPECT_EQ("started;pad over the wizard;wizard disabled;pad closed;stopped;", steps);
    // Back in the main window, which is the one the hot-key window tells again.
    EXPECT_EQ(1, m_worklist->GetCount());
    EXPECT_EQ(0, m_frame->GetStatusMode());
}

} // namespace
