// Keldra.exe started as a user starts it on a fresh profile: it opens in the wizard with the main
// window hidden, records the desktop to the documents folder with Start Capturing, shows the
// recording selected after Switch to Full Mode, and the next start follows the wizard's "Always
// start..." check box. A tool bar the user keeps floating, which the wizard hides while it runs,
// floats and shows again at the next start in the main window after Exit from the wizard.
#include <gtest/gtest.h>

#include <windows.h>

#include <prsht.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <string>

#include "KeldraEndChecks.h"
#include "KeldraProcess.h"
#include "ProcessWindows.h"
#include "ShellTestSupport.h"
#include "WaitUntil.h"

namespace {

const DWORD kStartMs = 60000;
const int kFinish = 0x3025;
const int kSwitchToFullMode = 100;
const int kAlwaysStartWizard = 101;
const int kAssociationCheckBox = 1024;
const int kNoButton = 101;
const int kNextButton = 0x3024;
const int kSaveWorklistAs = 32954;
const int kWizardCommand = 32944;
// The Target page's file name box.
const int kTargetFile = 1027;

std::string DocumentsCapture()
{
    char path[MAX_PATH] = "";
    ::SHGetSpecialFolderPathA(nullptr, path, CSIDL_PERSONAL, FALSE);
    return std::string(path) + "\\Capture.avi";
}

std::string WindowText(HWND window)
{
    char text[512] = "";
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

// The program's dialog that carries the control, once it is up; null when it did not come in the
// time or the program ended first.
HWND WaitForDialogWith(const KeldraProcess& program, int control)
{
    HWND found = nullptr;
    WaitUntil(
        [&] {
            HWND dialog = program.FindWindowOfClass("#32770");
            if (dialog && ::GetDlgItem(dialog, control))
                found = dialog;
            return found != nullptr || !program.Running();
        },
        kStartMs);
    return found;
}

// The wizard: the program's dialog that carries "Switch to Full Mode".
HWND WaitForWizard(const KeldraProcess& program)
{
    return WaitForDialogWith(program, kSwitchToFullMode);
}

// The captured frames the wizard's Capturing page shows ("%d frames"); -1 before the first figure.
int CapturedFrames(HWND wizard)
{
    HWND page = reinterpret_cast<HWND>(::SendMessageA(wizard, PSM_GETCURRENTPAGEHWND, 0, 0));
    const std::string text = page ? ControlText(page, 1022) : std::string();
    return text.find(" frames") == std::string::npos ? -1 : std::atoi(text.c_str());
}

BOOL CALLBACK AppendChildText(HWND child, LPARAM data)
{
    char text[1024] = "";
    ::SendMessageA(child, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    *reinterpret_cast<std::string*>(data) += std::to_string(::GetDlgCtrlID(child)) + ":" + text + "; ";
    return TRUE;
}

// The ids and texts of a dialog's controls, for a failure's message.
std::string DescribeDialog(HWND dialog)
{
    std::string description;
    if (dialog)
        ::EnumChildWindows(dialog, AppendChildText, reinterpret_cast<LPARAM>(&description));
    return description;
}

// A visible dialog of the program with the caption, or null.
HWND FindDialog(const KeldraProcess& program, const char* caption)
{
    return FindProcessWindow(program.Id(), "#32770", [caption](HWND dialog) { return WindowText(dialog) == caption; });
}

// The association question that the main window asks at its first showing.
HWND WaitForAssociationQuestion(const KeldraProcess& program)
{
    return WaitForDialogWith(program, kAssociationCheckBox);
}

void Click(HWND dialog, int id)
{
    // Posted: a sent click can leave the sheet's loop waiting.
    ::PostMessageA(::GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

// Clears the wizard's "Always start the application using the Wizard interface" check box as a
// click does: the next start is in the main window.
void ClearAlwaysStartWizard(HWND wizard)
{
    const HWND check = ::GetDlgItem(wizard, kAlwaysStartWizard);
    ::SendMessageA(check, BM_SETCHECK, BST_UNCHECKED, 0);
    ::SendMessageA(wizard, WM_COMMAND, MAKEWPARAM(kAlwaysStartWizard, BN_CLICKED), reinterpret_cast<LPARAM>(check));
}

class WizardProgramTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterShellModules(); }
    // A fresh install: no recording in the documents folder, the worklist files not associated
    // (an earlier test program may have associated them), so the main window owes the question,
    // and the screen capture filter's machine-wide settings gone (an earlier program's region
    // would ask the round question), so the desktop is recorded whole.
    void SetUp() override
    {
        ::DeleteFileA(DocumentsCapture().c_str());
        RemoveWorklistAssociation();
        ResetScreenCaptureSettings();
    }
    void TearDown() override
    {
        ::DeleteFileA(DocumentsCapture().c_str());
        RemoveWorklistAssociation();
    }

    ProgramRegistryKey m_registry;
};

TEST_F(WizardProgramTest, AFreshStartRecordsInTheWizardAndHandsTheRecordingToTheMainWindow)
{
    KeldraProcess program;
    ASSERT_TRUE(program.Started());
    HWND wizard = WaitForWizard(program);
    ASSERT_NE(nullptr, wizard) << program.DescribeWindows();
    EXPECT_EQ(nullptr, program.MainFrame()) << "the main window stays hidden";
    EXPECT_EQ(BST_CHECKED, ::SendMessageA(::GetDlgItem(wizard, kAlwaysStartWizard), BM_GETCHECK, 0, 0));

    // The Target page, then Start Capturing for about two seconds of recording time.
    for (int page = 0; page < 2; ++page)
        PressButton(wizard, 0x3024);
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(::GetDlgItem(wizard, kFinish)) != FALSE; }, kStartMs));
    Click(wizard, kFinish);
    ASSERT_TRUE(WaitUntil([&] { return WindowText(::GetDlgItem(wizard, kFinish)) == "&Stop Capturing"; }, kStartMs))
        << program.DescribeWindows() << " box: " << DescribeDialog(FindDialog(program, "Kova Scenecraft"));
    // The Capturing page counts the frames.
    EXPECT_TRUE(WaitUntil([&] { return CapturedFrames(wizard) >= 20; }, kStartMs));
    Click(wizard, kFinish);
    // The report of a fresh profile's settings, on the recorded file.
    HWND report = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (report = FindDialog(program, "Capturing Report")) != nullptr; }, kStartMs))
        << program.DescribeWindows();
    const std::string reported = ControlText(report, 3001);
    EXPECT_NE(std::string::npos, reported.find("Capture.avi")) << reported;
    PressButton(report, IDCANCEL);
    ASSERT_TRUE(WaitUntil([&] { return WindowText(::GetDlgItem(wizard, kFinish)) == "&Start Capturing"; }, kStartMs))
        << program.DescribeWindows() << " box: " << DescribeDialog(FindDialog(program, "Kova Scenecraft"));
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    ASSERT_TRUE(::GetFileAttributesExA(DocumentsCapture().c_str(), GetFileExInfoStandard, &data));
    EXPECT_GT(data.nFileSizeLow, 0u);

    // Back in the main window, which owes the association check a start in the wizard left out.
    Click(wizard, kSwitchToFullMode);
    HWND prompt = WaitForAssociationQuestion(program);
    ASSERT_NE(nullptr, prompt) << program.DescribeWindows();
    const std::string promptText = DescribeDialog(prompt);
    PressButton(prompt, kNoButton);
    HWND frame = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (frame = program.MainFrame()) != nullptr; }, kStartMs));
    EXPECT_TRUE(WaitUntil([&] { return WindowText(frame) == "Kova Scenecraft (Default) - Capture.avi"; }, kStartMs))
        << "the recording is the one selected item: " << WindowText(frame);
    EXPECT_NE(std::string::npos, promptText.find("associat")) << promptText;
    ASSERT_TRUE(program.WaitForInputIdle(kStartMs));
    // The question just answered may still be on its way out; a tip of the day would stay.
    EXPECT_TRUE(WaitUntil([&] { return program.FindWindowOfClass("#32770") == nullptr; }, kStartMs))
        << "no tip of the day: " << DescribeDialog(program.FindWindowOfClass("#32770"));
    program.Close();
    EXPECT_EQ(0u, program.WaitForExit(kStartMs)) << program.DescribeWindows();
}

TEST_F(WizardProgramTest, AlwaysStartInTheWizardIsStoredAtOnceAndTheNextStartFollowsIt)
{
    {
        KeldraProcess program;
        HWND wizard = WaitForWizard(program);
        ASSERT_NE(nullptr, wizard) << program.DescribeWindows();
        ClearAlwaysStartWizard(wizard);
        EXPECT_EQ(0u, ProgramRegistryKey::ReadDword("Mode", "Mode", 2)) << "written while the wizard is open";
        // Exit ends the program.
        PressButton(wizard, IDCANCEL);
        EXPECT_EQ(0u, program.WaitForExit(kStartMs)) << program.DescribeWindows();
    }
    {
        // The main window starts, without the wizard.
        ProgramRegistryKey::WriteDword("Tip", "StartUp", 1);
        KeldraProcess program;
        HWND frame = nullptr;
        ASSERT_TRUE(
            WaitUntil([&] { return (frame = program.MainFrame()) != nullptr || !program.Running(); }, kStartMs));
        ASSERT_NE(nullptr, frame);
        HWND dialog = program.FindWindowOfClass("#32770");
        EXPECT_TRUE(dialog == nullptr || ::GetDlgItem(dialog, kSwitchToFullMode) == nullptr) << "no wizard";
        if (dialog && ::GetDlgItem(dialog, kAssociationCheckBox))
            PressButton(dialog, kNoButton);
        ASSERT_TRUE(program.WaitForInputIdle(kStartMs));
        program.Close();
        EXPECT_EQ(0u, program.WaitForExit(kStartMs)) << program.DescribeWindows();
    }
}

// The main window's Standard tool bar, and the profile section that keeps the bars' places.
const int kStandardBar = 59646;
const char kBarSection[] = "Toolbars";

// The stored place of the bar ("Bar<n>" of the bars' section, "id,visible,side,row,order,
// per-mille,thickness,floating,x,y"); the entry's name is empty when no entry holds the bar.
struct StoredBar
{
    std::string entry;
    std::string place;
};

StoredBar FindStoredBar(int id)
{
    const DWORD count = ProgramRegistryKey::ReadDword(kBarSection, "Bars", 0);
    for (DWORD i = 0; i < count; ++i)
    {
        const std::string entry = "Bar" + std::to_string(i);
        const std::string place = ProgramRegistryKey::ReadText(kBarSection, entry.c_str());
        if (std::atoi(place.c_str()) == id)
            return {entry, place};
    }
    return {};
}

// The program's visible window that floats the bar: a top-level window of its own, not the main
// window, holding the bar shown; null when there is none.
HWND FloatingBarWindow(const KeldraProcess& program, int id)
{
    return FindProcessWindow(program.Id(), "SECFloatingBarWnd", [id](HWND window) {
        HWND bar = ::GetDlgItem(window, id);
        return bar && ::IsWindowVisible(bar);
    });
}

// The wizard hides the main window's floating bars while it runs, the main window being hidden
// too. A user who ends the program from the wizard (its Exit; the wizard is the default start)
// finds a bar that floated floating and shown again at the next start in the main window.
TEST_F(WizardProgramTest, AFloatingBarFloatsAgainAtTheNextStartAfterTheWizardsExit)
{
    {
        // A first start in the wizard stores the bars' places as the main window had them.
        KeldraProcess program;
        HWND wizard = WaitForWizard(program);
        ASSERT_NE(nullptr, wizard) << program.DescribeWindows();
        PressButton(wizard, IDCANCEL);
        ASSERT_EQ(0u, program.WaitForExit(kStartMs)) << program.DescribeWindows();
    }
    // The Standard bar floats, as the user left it.
    const StoredBar stored = FindStoredBar(kStandardBar);
    ASSERT_FALSE(stored.entry.empty()) << "no stored place of the Standard bar";
    unsigned id = 0;
    int visible = 0;
    char side = 0;
    int row = 0;
    int order = 0;
    int perMille = 0;
    int thickness = 0;
    ASSERT_EQ(7, std::sscanf(stored.place.c_str(), "%u,%d,%c,%d,%d,%d,%d", &id, &visible, &side, &row, &order,
                             &perMille, &thickness))
        << stored.place;
    char floating[96] = "";
    std::snprintf(floating, sizeof floating, "%u,1,%c,%d,%d,%d,%d,1,300,400", id, side, row, order, perMille,
                  thickness);
    ProgramRegistryKey::WriteText(kBarSection, stored.entry.c_str(), floating);
    {
        // The wizard again; the next start is to be in the main window, and Exit ends the program.
        KeldraProcess program;
        HWND wizard = WaitForWizard(program);
        ASSERT_NE(nullptr, wizard) << program.DescribeWindows();
        ClearAlwaysStartWizard(wizard);
        EXPECT_EQ(nullptr, FloatingBarWindow(program, kStandardBar)) << "the wizard runs with a floating bar shown";
        PressButton(wizard, IDCANCEL);
        ASSERT_EQ(0u, program.WaitForExit(kStartMs)) << program.DescribeWindows();
    }
    ProgramRegistryKey::WriteDword("Tip", "StartUp", 1);
    KeldraProcess program;
    HWND frame = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (frame = program.MainFrame()) != nullptr || !program.Running(); }, kStartMs));
    ASSERT_NE(nullptr, frame) << program.DescribeWindows();
    HWND prompt = WaitForAssociationQuestion(program);
    if (prompt)
        PressButton(prompt, kNoButton);
    ASSERT_TRUE(program.WaitForInputIdle(kStartMs));
    HWND bar = nullptr;
    EXPECT_TRUE(WaitUntil([&] { return (bar = FloatingBarWindow(program, kStandardBar)) != nullptr; }, kStartMs))
        << "the Standard bar does not float shown: " << program.DescribeWindows() << " stored "
        << FindStoredBar(kStandardBar).place;
    if (bar)
    {
        RECT placed = {};
        ::GetWindowRect(bar, &placed);
        EXPECT_EQ(300, placed.left);
        EXPECT_EQ(400, placed.top);
    }
    program.Close();
    EXPECT_EQ(0u, program.WaitForExit(kStartMs)) << program.DescribeWindows();
}

bool FileHolds(const std::string& path, const std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes.find(text) != std::string::npos;
}

// The main window's question about a changed worklist file, shown by the program: null while none
// is up.
HWND FindWorklistQuestion(const KeldraProcess& program)
{
    return FindProcessWindow(program.Id(), "#32770",
                             [](HWND dialog) { return ControlText(dialog, 0xFFFF).rfind("Save changes to ", 0) == 0; });
}

// Another program (the run command, say) may close the main window while the wizard runs over it
// hidden. The close ends the wizard as its Exit does, and the program ends as after Exit: a
// recording is stopped first, its file finished, and the question about a changed worklist file
// comes with the wizard gone, where the user can answer it. A start in the wizard never showed the
// main window: the placement an earlier run stored for it stays.
TEST_F(WizardProgramTest, AClosedMainWindowEndsTheWizardAsItsExitDoes)
{
    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    const std::string file = std::string(temp) + "KeldraWizardEnd.mcw";
    const char kStoredPlacement[] = "1,0,100,80,900,700";
    for (const bool recording : {false, true})
    {
        SCOPED_TRACE(recording ? "recording into a worklist file" : "idle");
        ProgramRegistryKey registry;
        ::DeleteFileA(file.c_str());
        ::DeleteFileA(DocumentsCapture().c_str());
        ProgramRegistryKey::WriteDword("Mode", "Mode", 1);
        // As an earlier run of the main window left it.
        ProgramRegistryKey::WriteText("Settings", "Window Position", kStoredPlacement);
        KeldraProcess program;
        HWND wizard = WaitForWizard(program);
        ASSERT_NE(nullptr, wizard) << program.DescribeWindows();
        if (recording)
        {
            // The main window names a worklist file, then hands over to the wizard again, which
            // records into a new item of it.
            Click(wizard, kSwitchToFullMode);
            HWND prompt = WaitForAssociationQuestion(program);
            ASSERT_NE(nullptr, prompt) << program.DescribeWindows();
            PressButton(prompt, kNoButton);
            HWND frame = nullptr;
            ASSERT_TRUE(WaitUntil([&] { return (frame = program.MainFrame()) != nullptr; }, kStartMs));
            ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(prompt); }, kStartMs)) << program.DescribeWindows();
            ::PostMessageA(frame, WM_COMMAND, kSaveWorklistAs, 0);
            HWND files = program.WaitForDialog(kStartMs);
            ASSERT_NE(nullptr, files) << program.DescribeWindows();
            ASSERT_NE(nullptr, FileNameBox(files)) << program.DescribeWindows();
            ::SendMessageA(FileNameBox(files), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(file.c_str()));
            PressButton(files, IDOK);
            ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(files); }, kStartMs)) << program.DescribeWindows();
            ::PostMessageA(frame, WM_COMMAND, kWizardCommand, 0);
            ASSERT_NE(nullptr, wizard = WaitForWizard(program)) << program.DescribeWindows();
            for (int page = 0; page < 2; ++page)
                PressButton(wizard, kNextButton);
            ASSERT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(::GetDlgItem(wizard, kFinish)) != FALSE; }, kStartMs));
            Click(wizard, kFinish);
            ASSERT_TRUE(WaitUntil([&] { return CapturedFrames(wizard) >= 10; }, kStartMs))
                << program.DescribeWindows() << " box: " << DescribeDialog(FindDialog(program, "Kova Scenecraft"));
        }

        // The hidden main window, as another program finds it.
        HWND frame = ::FindWindowA("KeldraMainFrame", nullptr);
        ASSERT_NE(nullptr, frame);
        ASSERT_FALSE(::IsWindowVisible(frame));
        ::PostMessageA(frame, WM_CLOSE, 0, 0);
        if (recording)
        {
            HWND question = nullptr;
            WaitUntil([&] { return (question = FindWorklistQuestion(program)) != nullptr || !program.Running(); },
                      kStartMs);
            ASSERT_NE(nullptr, question) << program.DescribeWindows();
            EXPECT_TRUE(AviIsFinished(DocumentsCapture())) << "the recording's file while the question was asked";
            EXPECT_FALSE(::IsWindow(wizard) && ::IsWindowVisible(wizard)) << "the wizard is still up";
            EXPECT_TRUE(ComesInViewWithTheKeyboard(question, kStartMs)) << program.DescribeWindows();
            PressButton(question, IDYES);
        }
        EXPECT_EQ(0u, program.WaitForExit(kStartMs)) << program.DescribeWindows();
        if (recording)
        {
            EXPECT_TRUE(AviIsFinished(DocumentsCapture())) << "the recording's file once the program ended";
            EXPECT_TRUE(FileHolds(file, "Capture.avi")) << "the worklist file";
        }
        else
        {
            EXPECT_EQ(kStoredPlacement, ProgramRegistryKey::ReadText("Settings", "Window Position"));
        }
    }
    ::DeleteFileA(file.c_str());
}

// The Target page of the wizard that runs, after Next twice (the Source page between), with its
// path; null (with the test's failures) when it does not come.
HWND WizardTargetPage(HWND wizard)
{
    for (int page = 0; page < 2; ++page)
        PressButton(wizard, kNextButton);
    HWND target = nullptr;
    WaitUntil(
        [&] {
            HWND page = reinterpret_cast<HWND>(::SendMessageA(wizard, PSM_GETCURRENTPAGEHWND, 0, 0));
            char className[16] = "";
            if (page)
                ::GetClassNameA(::GetDlgItem(page, kTargetFile), className, sizeof className);
            target = std::string(className) == "Edit" ? page : nullptr;
            return target != nullptr;
        },
        kStartMs);
    EXPECT_NE(nullptr, target) << "no Target page: " << DescribeDialog(wizard);
    return target;
}

// What the user chose in the wizard (its target file here) is kept for the next start however the
// program ends while the wizard runs: by its main window's close, which ends the wizard as its Exit
// does, and by the end of the user's session, which the wizard does not outlive.
TEST_F(WizardProgramTest, TheTargetChosenInTheWizardIsKeptWhenTheProgramEndsWhileItRuns)
{
    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    const std::string target = std::string(temp) + "KeldraWizardChosen.avi";
    for (const bool session : {false, true})
    {
        SCOPED_TRACE(session ? "the end of the session" : "the main window's close");
        ProgramRegistryKey registry;
        ProgramRegistryKey::WriteDword("Mode", "Mode", 1);
        {
            KeldraProcess program;
            HWND wizard = WaitForWizard(program);
            ASSERT_NE(nullptr, wizard) << program.DescribeWindows();
            HWND page = WizardTargetPage(wizard);
            ASSERT_NE(nullptr, page);
            // Typed in, then the keyboard leaves the box, as a user does.
            ::SendMessageA(::GetDlgItem(page, kTargetFile), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(target.c_str()));
            ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(kTargetFile, EN_KILLFOCUS),
                           reinterpret_cast<LPARAM>(::GetDlgItem(page, kTargetFile)));
            ASSERT_EQ(target, ControlText(page, kTargetFile));
            if (session)
            {
                EXPECT_TRUE(program.EndSession(kStartMs));
                EXPECT_NE(STILL_ACTIVE, program.WaitForExit(kStartMs)) << program.DescribeWindows();
            }
            else
            {
                ::PostMessageA(::FindWindowA("KeldraMainFrame", nullptr), WM_CLOSE, 0, 0);
                EXPECT_EQ(0u, program.WaitForExit(kStartMs)) << program.DescribeWindows();
            }
        }
        KeldraProcess program;
        HWND wizard = WaitForWizard(program);
        ASSERT_NE(nullptr, wizard) << program.DescribeWindows();
        HWND page = WizardTargetPage(wizard);
        ASSERT_NE(nullptr, page);
        EXPECT_EQ(target, ControlText(page, kTargetFile)) << "the target chosen before the end";
        PressButton(wizard, IDCANCEL);
        EXPECT_EQ(0u, program.WaitForExit(kStartMs)) << program.DescribeWindows();
    }
}

} // namespace
