// Keldra.exe started as a user starts it on a fresh profile: it opens in the wizard with the main
// window hidden, records the desktop to the documents folder with Start Capturing, shows the
// recording selected after Switch to Full Mode, and the next start follows the wizard's "Always
// start..." check box.
#include <gtest/gtest.h>

#include <windows.h>

#include <prsht.h>
#include <shlobj.h>

#include <cstdlib>

#include <string>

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

// The wizard: the program's dialog that carries "Switch to Full Mode".
HWND WaitForWizard(const KeldraProcess& program)
{
    HWND wizard = nullptr;
    WaitUntil(
        [&] {
            HWND dialog = program.FindWindowOfClass("#32770");
            if (dialog && ::GetDlgItem(dialog, kSwitchToFullMode))
                wizard = dialog;
            return wizard != nullptr || !program.Running();
        },
        kStartMs);
    return wizard;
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

void Click(HWND dialog, int id)
{
    // Posted: a sent click can leave the sheet's loop waiting.
    ::PostMessageA(::GetDlgItem(dialog, id), BM_CLICK, 0, 0);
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
    HWND prompt = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            HWND dialog = program.FindWindowOfClass("#32770");
            if (dialog && ::GetDlgItem(dialog, kAssociationCheckBox))
                prompt = dialog;
            return prompt != nullptr;
        },
        kStartMs))
        << program.DescribeWindows();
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
        HWND check = ::GetDlgItem(wizard, kAlwaysStartWizard);
        ::SendMessageA(check, BM_SETCHECK, BST_UNCHECKED, 0);
        ::SendMessageA(wizard, WM_COMMAND, MAKEWPARAM(kAlwaysStartWizard, BN_CLICKED), reinterpret_cast<LPARAM>(check));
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

} // namespace
