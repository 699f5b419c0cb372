// The program Keldra.exe asked to end while it records, as the user and the system ask it: the main
// window's close (its close box, File > Exit, a close posted by another program), the platform's
// task ending tool, and the end of the user's session. The recording is stopped and its file
// finished before anything is asked, the question about a changed worklist file is where the user
// can answer it, and a main window that was maximised comes back maximised at the next start. A
// dialog open over the main window then closes first, as its close box closes it: Replace Audio
// asks about its narration, Join Files remembers what was typed in it, a join that runs is aborted.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <mmsystem.h>

#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ComApartment.h"
#include "KeldraAppConstants.h"
#include "KeldraEndChecks.h"
#include "KeldraJoinResources.h"
#include "KeldraProcess.h"
#include "KeldraProgramSteps.h"
#include "KeldraReplacerResources.h"
#include "KeldraShellResources.h"
#include "KeyboardHolder.h"
#include "KnownRecording.h"
#include "NarrationClips.h"
#include "PlayerPanes.h"
#include "ProcessWindows.h"
#include "ReplacerDriving.h"
#include "TempFolder.h"
#include "WaitUntil.h"

namespace {

// Replace Audio's question at its Exit while it holds a narration that is not saved.
const char kNarrationQuestion[] = "Do you want to save the changes?";
// The main window's properties that the run command's close tool follows: a close that goes on
// later, and the dialog which kept the last close from ending the program without asking anything.
const char kEndOnItsWay[] = "KeldraEndOnItsWay";
const char kEndHeldBy[] = "KeldraEndHeldBy";

// How the program is asked to end: its main window's close; the platform's task ending tool
// without force, which posts a close to every top-level window of the process, the program's hidden
// ones included; the end of the user's session.
enum class EndBy
{
    Close,
    TaskKill,
    Session
};

const char* EndName(EndBy by)
{
    return by == EndBy::Close ? "close" : by == EndBy::TaskKill ? "taskkill" : "end of the session";
}

class ProgramEndTest : public KeldraProgramTest
{
protected:
    // Before the start: a first start's profile, and neither the worklist file nor the recording.
    void PrepareFirstStartWithout(const std::string& file, const std::string& target)
    {
        PrepareFirstStart();
        ::DeleteFileA(file.c_str());
        ::DeleteFileA(target.c_str());
    }
    // Once started: the first start's boxes answered, the worklist saved as the file, and a new item
    // of it recording into the target for a second (the item is the worklist file's change). The
    // main window, which a first start shows maximised, is minimised by the recording.
    void RecordIntoANewItem(KeldraProcess& program, const std::string& file, const std::string& target, HWND& frame)
    {
        StartAndAnswerAssociation(program, 101, true);
        AnswerFileCommand(program, kSaveWorklistAs, file);
        AnswerFileCommand(program, kNewVideoRecording, target);
        if (HasFatalFailure())
            return;
        frame = program.MainFrame();
        ASSERT_TRUE(::IsZoomed(frame)) << "a first start shows the main window maximised";
        ASSERT_GE(RecordFor(program, 1.0), 1.0) << program.DescribeWindows();
    }
};

// The panes of the main window's status bar: one while idle, more while a recording runs.
int StatusPanes(HWND frame)
{
    HWND status = ::FindWindowExA(frame, nullptr, STATUSCLASSNAMEA, nullptr);
    return status ? static_cast<int>(::SendMessageA(status, SB_GETPARTS, 0, 0)) : 0;
}

// The end asked for as the system or another program asks it; an end of the session runs on its
// own thread, since it waits for the answers of the program's windows, its question's included.
class EndRequest
{
public:
    EndRequest(const KeldraProcess& program, HWND frame, EndBy by)
    {
        if (by == EndBy::Close)
        {
            ::PostMessageA(frame, WM_CLOSE, 0, 0);
        }
        else if (by == EndBy::TaskKill)
        {
            std::string line = "taskkill.exe /pid " + std::to_string(program.Id());
            STARTUPINFOA startup = {};
            startup.cb = sizeof startup;
            PROCESS_INFORMATION taskKill = {};
            if (::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &taskKill))
            {
                // It posts its closes and ends without waiting for the program: every close is in the
                // program's queue before the test answers anything.
                EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(taskKill.hProcess, kProgramWaitMs));
                ::CloseHandle(taskKill.hThread);
                ::CloseHandle(taskKill.hProcess);
            }
            else
            {
                ADD_FAILURE() << "taskkill cannot be started";
            }
        }
        else
        {
            m_session = std::thread([this, &program] { m_agreed = program.EndSession(kProgramWaitMs); });
        }
    }
    ~EndRequest() { Finish(); }
    EndRequest(const EndRequest&) = delete;
    EndRequest& operator=(const EndRequest&) = delete;

    // Once the question is answered: whether every window agreed to end the session.
    bool Finish()
    {
        if (m_session.joinable())
            m_session.join();
        return m_agreed;
    }

private:
    std::thread m_session;
    bool m_agreed = false;
};

// Replace Audio opened from the main window of the program that runs (the notice that the preview
// is held off for it answered, when it comes), the video opened in it and narrated over: it then
// holds a merged narration that is not saved. Its window, or null (with the test's failures).
HWND OpenReplacerWithNarration(const KeldraProcess& program, const std::string& video)
{
    ::PostMessageA(program.MainFrame(), WM_COMMAND, ID_KELDRA_TOOLS_REPLACE_AUDIO, 0);
    HWND replacer = nullptr;
    WaitUntil(
        [&] {
            HWND dialog = program.FindWindowOfClass("#32770");
            char caption[128] = "";
            if (dialog)
                ::GetWindowTextA(dialog, caption, sizeof caption);
            if (dialog && std::string(caption) == "Replace Audio")
                replacer = dialog;
            else if (dialog && ::GetDlgItem(dialog, IDOK))
                PressButton(dialog, IDOK);
            return replacer != nullptr || !program.Running();
        },
        kProgramWaitMs);
    EXPECT_NE(nullptr, replacer) << "Replace Audio did not open: " << program.DescribeWindows();
    if (!replacer || !OpenAndPlay(replacer, video))
        return nullptr;
    if (!NarrateAndMerge(replacer))
    {
        ADD_FAILURE() << "the narration was not merged: the state reads \"" << PaneText(replacer, 0) << "\"";
        return nullptr;
    }
    return replacer;
}

// Replace Audio's question whether to save its narration, or null while none is up.
HWND FindNarrationQuestion(const KeldraProcess& program)
{
    return FindProcessWindow(program.Id(), "#32770",
                             [](HWND box) { return ControlText(box, 0xFFFF) == kNarrationQuestion; });
}

std::wstring WidePath(const std::string& path)
{
    return std::wstring(path.begin(), path.end());
}

// The replacer's temporary files, in the program's temporary folder, which is the test's.
bool NarrationFilesLeft()
{
    return FileExists(TempFile("KMMAudioTmp.wav")) || FileExists(TempFile("KMMMergeTmp.avi"));
}

// A recording runs into a worklist file's new item when the program is asked to end: the file is
// finished while the question about the worklist file waits, and the question is the one window
// the user sees and types to. Yes saves the worklist file and ends, No ends without saving, Cancel
// keeps the program with the recording stopped; a close that comes while the question waits asks
// nothing more.
TEST_F(ProgramEndTest, AnEndDuringARecordingFinishesItsFileBeforeAskingAboutTheWorklistFile)
{
    struct Case
    {
        EndBy by;
        int button;
        bool ends;
        bool saved;
    };
    const Case cases[] = {
        {EndBy::Close, IDYES, true, true},      {EndBy::Close, IDNO, true, false},
        {EndBy::Close, IDCANCEL, false, false}, {EndBy::TaskKill, IDYES, true, true},
        {EndBy::Session, IDYES, true, true},    {EndBy::Session, IDCANCEL, false, false},
    };
    const std::string file = TempFile("KeldraEndRecording.mcw");
    const std::string item = "KeldraEndRecording.avi";
    const std::string target = TempFile(item.c_str());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(EndName(c.by)) + ", button " + std::to_string(c.button));
        // Each case starts as a first start does, its settings its own.
        ProgramRegistryKey registry;
        PrepareFirstStartWithout(file, target);
        KeldraProcess program;
        HWND frame = nullptr;
        RecordIntoANewItem(program, file, target, frame);
        if (HasFatalFailure())
            return;

        EndRequest end(program, frame, c.by);
        HWND question = program.WaitForDialog(kProgramWaitMs);
        // What the user meets while the question waits for the answer.
        const ::testing::AssertionResult finished = AviIsFinished(target);
        const ::testing::AssertionResult inView = ComesInViewWithTheKeyboard(question, kProgramWaitMs);
        const std::string text = question ? ControlText(question, 0xFFFF) : std::string();
        // A further close meanwhile (the user's, another program's) asks nothing more: it comes
        // before the answer, which alone decides.
        ::PostMessageA(frame, WM_CLOSE, 0, 0);
        if (question)
            PressButton(question, c.button);
        const bool agreed = end.Finish();
        ASSERT_NE(nullptr, question) << "no question: " << program.DescribeWindows();
        EXPECT_EQ("Save changes to KeldraEndRecording.mcw?", text);
        EXPECT_TRUE(finished) << "the recording's file while the question was asked";
        EXPECT_TRUE(inView) << "the question";
        if (c.by == EndBy::Session)
        {
            EXPECT_EQ(c.ends, agreed);
        }
        if (c.ends)
        {
            // Ended by its own close, the program leaves with 0; the end of the session ends it.
            const DWORD exit = program.WaitForExit(kProgramWaitMs);
            if (c.by == EndBy::Session)
                EXPECT_NE(STILL_ACTIVE, exit) << program.DescribeWindows();
            else
                EXPECT_EQ(0u, exit) << program.DescribeWindows();
        }
        else
        {
            // The program runs on with the recording stopped (the status bar's idle layout), and
            // its main window takes input again. Its close asks again; No ends it without saving.
            EXPECT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(frame) != FALSE; }, kProgramWaitMs))
                << program.DescribeWindows();
            EXPECT_TRUE(WaitUntil([&] { return StatusPanes(frame) == 1; }, kProgramWaitMs))
                << StatusPanes(frame) << " status bar panes";
            ::PostMessageA(frame, WM_CLOSE, 0, 0);
            HWND again = program.WaitForDialog(kProgramWaitMs);
            ASSERT_NE(nullptr, again) << program.DescribeWindows();
            PressButton(again, IDNO);
            EXPECT_EQ(0u, program.WaitForExit(kProgramWaitMs)) << program.DescribeWindows();
        }
        EXPECT_EQ(c.saved, FileHolds(file, item)) << "the worklist file";
        EXPECT_TRUE(AviIsFinished(target)) << "the recording's file once the program ended";
    }
    ::DeleteFileA(file.c_str());
    ::DeleteFileA(target.c_str());
}

// Under a window manager another window of the session has the keyboard while the main window is
// minimised for a recording (in the run, the platform's tray window: it is what lets the stop's hot
// key reach the program). The question of an end that comes then is still where the user types:
// the main window comes back as the user had it (maximised) with the question over it, the
// question has the keyboard, and real keys answer it: Return (Yes) saves the worklist file and
// ends; Escape (Cancel) leaves the program running with the keyboard in the main window, where
// Ctrl+N opens New Video Recording.
TEST_F(ProgramEndTest, TheQuestionOfAnEndDuringARecordingTakesTheKeyboardFromAnotherWindow)
{
    struct Case
    {
        EndBy by;
        const char* key;
        bool ends;
    };
    const Case cases[] = {
        {EndBy::Close, "Return", true}, {EndBy::Session, "Return", true}, {EndBy::Close, "Escape", false}};
    const std::string file = TempFile("KeldraEndKeyboard.mcw");
    const std::string item = "KeldraEndKeyboard.avi";
    const std::string target = TempFile(item.c_str());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(EndName(c.by)) + ", " + c.key);
        ProgramRegistryKey registry;
        PrepareFirstStartWithout(file, target);
        KeldraProcess program;
        HWND frame = nullptr;
        RecordIntoANewItem(program, file, target, frame);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(::IsIconic(frame)) << "the recording's start left the window in place";
        KeyboardHolder other;
        ASSERT_TRUE(other.TakeKeyboard(kProgramWaitMs)) << "the other window has not the keyboard";

        EndRequest end(program, frame, c.by);
        HWND question = program.WaitForDialog(kProgramWaitMs);
        const ::testing::AssertionResult inView = ComesInViewWithTheKeyboard(question, kProgramWaitMs);
        const bool frameBack = ::IsWindowVisible(frame) && !::IsIconic(frame) && ::IsZoomed(frame);
        char title[128] = {};
        if (question)
            ::GetWindowTextA(question, title, sizeof title);
        const bool pressed = question && PressKeyOnTheDisplay(c.key, title, kProgramWaitMs / 2);
        const bool answered = pressed && WaitUntil([&] { return !::IsWindow(question); }, kProgramWaitMs);
        // A question the key did not reach is answered all the same, so the case goes on.
        if (question && !answered)
            PressButton(question, c.ends ? IDYES : IDCANCEL);
        end.Finish();
        ASSERT_NE(nullptr, question) << "no question: " << program.DescribeWindows();
        EXPECT_TRUE(inView) << "the question";
        EXPECT_TRUE(frameBack) << "the main window behind the question is not back as the user had it";
        EXPECT_TRUE(pressed) << "xdotool cannot be started";
        EXPECT_TRUE(answered) << c.key << " on the display did not answer the question";
        EXPECT_TRUE(AviIsFinished(target)) << "the recording's file once the question was answered";
        if (!c.ends)
        {
            EXPECT_TRUE(program.Running()) << "Cancel ended the program";
            char frameTitle[256] = {};
            ::GetWindowTextA(frame, frameTitle, sizeof frameTitle);
            EXPECT_TRUE(PressKeyOnTheDisplay("ctrl+n", frameTitle, kProgramWaitMs / 2));
            HWND dialog = program.WaitForDialog(kProgramWaitMs);
            EXPECT_NE(nullptr, dialog) << "after Cancel, Ctrl+N on the display did not reach the main window: "
                                       << program.DescribeWindows();
            if (dialog)
                PressButton(dialog, IDCANCEL);
            // The program then ends as a close ends it, the question answered Yes.
            ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(dialog); }, kProgramWaitMs));
            ::PostMessageA(frame, WM_CLOSE, 0, 0);
            HWND again = program.WaitForDialog(kProgramWaitMs);
            ASSERT_NE(nullptr, again) << program.DescribeWindows();
            PressButton(again, IDYES);
        }
        const DWORD exit = program.WaitForExit(kProgramWaitMs);
        if (c.by == EndBy::Session)
            EXPECT_NE(STILL_ACTIVE, exit) << program.DescribeWindows();
        else
            EXPECT_EQ(0u, exit) << program.DescribeWindows();
        EXPECT_TRUE(FileHolds(file, item)) << "the worklist file, saved by Yes";
    }
    ::DeleteFileA(file.c_str());
    ::DeleteFileA(target.c_str());
}

// The main window hides and minimises itself while it records. A maximised window ended so, by its
// close or by the end of the session, is stored as the user had it: the next start shows it
// maximised.
TEST_F(ProgramEndTest, AMaximisedMainWindowEndedDuringARecordingComesBackMaximised)
{
    const std::string target = TempFile("KeldraEndPlacement.avi");
    for (EndBy by : {EndBy::Close, EndBy::Session})
    {
        SCOPED_TRACE(EndName(by));
        ProgramRegistryKey registry;
        PrepareFirstStart();
        ::DeleteFileA(target.c_str());
        {
            KeldraProcess program;
            StartAndAnswerAssociation(program, 101, true);
            HWND frame = program.MainFrame();
            ASSERT_NE(nullptr, frame) << program.DescribeWindows();
            // Without a stored placement a first start shows the main window maximised.
            ASSERT_TRUE(::IsZoomed(frame));
            AnswerFileCommand(program, kNewVideoRecording, target);
            if (HasFatalFailure())
                return;
            ASSERT_GE(RecordFor(program, 1.0), 1.0) << program.DescribeWindows();
            ASSERT_TRUE(::IsIconic(frame)) << "the recording's start left the window in place";
            // The worklist has no file: nothing is asked.
            EndRequest end(program, frame, by);
            const bool agreed = end.Finish();
            if (by == EndBy::Session)
            {
                EXPECT_TRUE(agreed);
            }
            EXPECT_NE(STILL_ACTIVE, program.WaitForExit(kProgramWaitMs)) << program.DescribeWindows();
        }
        const std::string stored = ProgramRegistryKey::ReadText("Settings", "Window Position");
        KeldraProcess program;
        ASSERT_TRUE(program.WaitForInputIdle(kProgramWaitMs));
        HWND frame = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (frame = program.MainFrame()) != nullptr; }, kProgramWaitMs))
            << program.DescribeWindows();
        EXPECT_TRUE(WaitUntil([&] { return ::IsZoomed(frame) != FALSE; }, kProgramWaitMs))
            << "stored placement \"" << stored << "\"";
        program.Close();
        EXPECT_EQ(0u, program.WaitForExit(kProgramWaitMs)) << program.DescribeWindows();
    }
    ::DeleteFileA(target.c_str());
}

} // namespace

namespace {

// Replace Audio holds a narration it merged and has not saved when the program is asked to end, by
// its main window's close or by the end of the session. The replacer asks its own question first,
// owned by it, where the user answers it: Yes saves the merge into the video, No drops it, and
// either way the program ends with no temporary file of the narration left; Cancel keeps the
// program with the replacer and its narration, which the replacer's own Exit asks about again.
// With a changed worklist file the worklist's question follows, once the replacer has gone.
TEST_F(ProgramEndTest, AnEndWhileReplaceAudioHoldsANarrationAsksItsQuestionFirst)
{
    struct Case
    {
        EndBy by;
        int button;
        bool worklistFile;
    };
    const Case cases[] = {
        {EndBy::Close, IDYES, false},   {EndBy::Close, IDNO, false},       {EndBy::Close, IDCANCEL, false},
        {EndBy::Session, IDYES, false}, {EndBy::Session, IDCANCEL, false}, {EndBy::Close, IDYES, true},
    };
    const ComApartment com(COINIT_APARTMENTTHREADED);
    const std::string video = TempFile("KeldraEndNarrated.avi");
    const std::string original = TempFile("KeldraEndNarration.avi");
    KnownRecording known;
    known.frames = kReplacerClipFrames;
    ASSERT_TRUE(WriteKnownRecording(WidePath(original), known));
    const std::string file = TempFile("KeldraEndNarration.mcw");
    const std::string item = "KeldraEndNarrationItem.avi";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(EndName(c.by)) + ", button " + std::to_string(c.button) +
                     (c.worklistFile ? ", with a changed worklist file" : ""));
        ProgramRegistryKey registry;
        PrepareFirstStartWithout(file, TempFile(item.c_str()));
        ASSERT_TRUE(::CopyFileA(original.c_str(), video.c_str(), FALSE));
        KeldraProcess program;
        StartAndAnswerAssociation(program, 101, true);
        if (c.worklistFile)
        {
            AnswerFileCommand(program, kSaveWorklistAs, file);
            AnswerFileCommand(program, kNewVideoRecording, TempFile(item.c_str()));
        }
        if (HasFatalFailure())
            return;
        HWND frame = program.MainFrame();
        HWND replacer = OpenReplacerWithNarration(program, video);
        ASSERT_NE(nullptr, replacer) << program.DescribeWindows();
        const std::vector<uint8_t> merge = FileBytes(WidePath(TempFile("KMMMergeTmp.avi")));
        ASSERT_FALSE(merge.empty()) << "no merge in the temporary folder";

        EndRequest end(program, frame, c.by);
        HWND question = nullptr;
        WaitUntil([&] { return (question = FindNarrationQuestion(program)) != nullptr || !program.Running(); },
                  kProgramWaitMs);
        ASSERT_NE(nullptr, question) << "no question of the replacer's: " << program.DescribeWindows();
        EXPECT_EQ(replacer, ::GetWindow(question, GW_OWNER)) << "the question is not the replacer's own";
        EXPECT_TRUE(ComesInViewWithTheKeyboard(question, kProgramWaitMs)) << "the replacer's question";
        // A further close meanwhile asks nothing more: the answer decides.
        ::PostMessageA(frame, WM_CLOSE, 0, 0);
        PressButton(question, c.button);
        if (c.worklistFile)
        {
            HWND worklistQuestion = nullptr;
            WaitUntil(
                [&] {
                    worklistQuestion = FindProcessWindow(program.Id(), "#32770", [](HWND box) {
                        return ControlText(box, 0xFFFF) == "Save changes to KeldraEndNarration.mcw?";
                    });
                    return worklistQuestion != nullptr || !program.Running();
                },
                kProgramWaitMs);
            ASSERT_NE(nullptr, worklistQuestion) << program.DescribeWindows();
            EXPECT_FALSE(::IsWindow(replacer)) << "the replacer is still there under the worklist's question";
            EXPECT_TRUE(ComesInViewWithTheKeyboard(worklistQuestion, kProgramWaitMs)) << "the worklist's question";
            PressButton(worklistQuestion, IDYES);
        }
        const bool agreed = end.Finish();
        if (c.button == IDCANCEL)
        {
            // The program runs on with the replacer and its narration, kept by the user's answer:
            // the main window names no dialog that kept the close without asking.
            EXPECT_FALSE(agreed);
            EXPECT_EQ(nullptr, ::GetPropA(frame, kEndHeldBy)) << "Cancel taken for a dialog the close cannot close";
            EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(question); }, kProgramWaitMs));
            EXPECT_TRUE(program.Running());
            EXPECT_TRUE(::IsWindow(replacer) && ::IsWindowVisible(replacer)) << program.DescribeWindows();
            EXPECT_TRUE(FileExists(TempFile("KMMMergeTmp.avi"))) << "the narration's merge";
            // The replacer's own Exit asks about it again; No drops it, and the program then ends.
            Command(replacer, ID_MMAUDIOREPLACER_EXIT);
            HWND again = nullptr;
            WaitUntil([&] { return (again = FindNarrationQuestion(program)) != nullptr; }, kProgramWaitMs);
            ASSERT_NE(nullptr, again) << "the replacer's Exit did not ask: " << program.DescribeWindows();
            PressButton(again, IDNO);
            ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(replacer); }, kProgramWaitMs));
            EXPECT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(frame) != FALSE; }, kProgramWaitMs));
            program.Close();
        }
        else if (c.by == EndBy::Session)
        {
            EXPECT_TRUE(agreed);
        }
        const DWORD exit = program.WaitForExit(kProgramWaitMs);
        if (c.by == EndBy::Session && c.button != IDCANCEL)
            EXPECT_NE(STILL_ACTIVE, exit) << program.DescribeWindows();
        else
            EXPECT_EQ(0u, exit) << program.DescribeWindows();
        const std::vector<uint8_t> saved = FileBytes(WidePath(video));
        if (c.button == IDYES)
            EXPECT_TRUE(saved == merge) << "Yes did not save the merge into the video";
        else
            EXPECT_TRUE(saved == FileBytes(WidePath(original))) << "the video changed";
        // Deleted as the replacer ends; a file still open in the program then goes as its handle
        // is closed, which can come a moment after the process has been seen to end.
        EXPECT_TRUE(WaitUntil([] { return !NarrationFilesLeft(); }, kProgramWaitMs))
            << "a temporary file of the narration is left";
        if (c.worklistFile)
        {
            EXPECT_TRUE(FileHolds(file, item)) << "the worklist file, saved by Yes";
        }
    }
    ::DeleteFileA(video.c_str());
    ::DeleteFileA(original.c_str());
    ::DeleteFileA(file.c_str());
}

} // namespace

namespace {

// The program's dialog of the caption, once it is up; null when it did not come in the time.
HWND WaitForDialogCaptioned(const KeldraProcess& program, const std::string& caption)
{
    HWND found = nullptr;
    WaitUntil(
        [&] {
            found = FindProcessWindow(program.Id(), "#32770", [&caption](HWND dialog) {
                char text[128] = "";
                ::GetWindowTextA(dialog, text, sizeof text);
                return caption == text;
            });
            return found != nullptr || !program.Running();
        },
        kProgramWaitMs);
    return found;
}

// A dialog with no question of its own, open over the main window when the program is asked to
// end, closes as its close box closes it, and the program then ends as it would without it: the
// question about a changed worklist file comes with Preferences gone, where the user answers it,
// and Yes saves the file; Join Files' Close remembers what was typed into it (the next start's Join
// Files shows the destination). Open at the end of the session, the dialog does not keep the
// session from ending.
TEST_F(ProgramEndTest, AnEndWithADialogOpenClosesItAsItsCloseBoxDoes)
{
    struct Case
    {
        int command;
        const char* caption;
        EndBy by;
        bool worklistFile;
    };
    const Case cases[] = {
        {ID_KELDRA_FILE_PREFERENCES, "Preferences", EndBy::Close, true},
        {ID_KELDRA_FILE_PREFERENCES, "Preferences", EndBy::Session, false},
        {ID_KELDRA_TOOLS_JOIN_FILES, "Join Files", EndBy::Close, false},
    };
    const std::string destination = TempFile("KeldraEndJoined.avi");
    const std::string file = TempFile("KeldraEndDialog.mcw");
    const std::string item = "KeldraEndDialogItem.avi";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.caption) + ", " + EndName(c.by) +
                     (c.worklistFile ? ", with a changed worklist file" : ""));
        ProgramRegistryKey registry;
        PrepareFirstStartWithout(file, TempFile(item.c_str()));
        const bool join = c.command == ID_KELDRA_TOOLS_JOIN_FILES;
        {
            KeldraProcess program;
            StartAndAnswerAssociation(program, 101, true);
            if (c.worklistFile)
            {
                AnswerFileCommand(program, kSaveWorklistAs, file);
                AnswerFileCommand(program, kNewVideoRecording, TempFile(item.c_str()));
            }
            if (HasFatalFailure())
                return;
            HWND frame = program.MainFrame();
            ::PostMessageA(frame, WM_COMMAND, c.command, 0);
            HWND dialog = WaitForDialogCaptioned(program, c.caption);
            ASSERT_NE(nullptr, dialog) << program.DescribeWindows();
            if (join)
                ::SendMessageA(::GetDlgItem(dialog, IDC_MM_JOIN_DESTINATION), WM_SETTEXT, 0,
                               reinterpret_cast<LPARAM>(destination.c_str()));
            EndRequest end(program, frame, c.by);
            if (c.worklistFile)
            {
                HWND question = nullptr;
                WaitUntil(
                    [&] {
                        question = FindProcessWindow(program.Id(), "#32770", [](HWND box) {
                            return ControlText(box, 0xFFFF) == "Save changes to KeldraEndDialog.mcw?";
                        });
                        return question != nullptr || !program.Running();
                    },
                    kProgramWaitMs);
                ASSERT_NE(nullptr, question) << program.DescribeWindows();
                EXPECT_FALSE(::IsWindow(dialog)) << c.caption << " is still there under the worklist's question";
                EXPECT_TRUE(ComesInViewWithTheKeyboard(question, kProgramWaitMs)) << "the worklist's question";
                PressButton(question, IDYES);
            }
            const bool agreed = end.Finish();
            const DWORD exit = program.WaitForExit(kProgramWaitMs);
            if (c.by == EndBy::Session)
            {
                EXPECT_TRUE(agreed);
                EXPECT_NE(STILL_ACTIVE, exit) << program.DescribeWindows();
            }
            else
            {
                EXPECT_EQ(0u, exit) << program.DescribeWindows();
            }
            if (c.worklistFile)
            {
                EXPECT_TRUE(FileHolds(file, item)) << "the worklist file, saved by Yes";
            }
        }
        if (!join)
            continue;
        KeldraProcess program;
        ASSERT_TRUE(program.WaitForInputIdle(kProgramWaitMs));
        HWND frame = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (frame = program.MainFrame()) != nullptr; }, kProgramWaitMs));
        ::PostMessageA(frame, WM_COMMAND, c.command, 0);
        HWND dialog = WaitForDialogCaptioned(program, c.caption);
        ASSERT_NE(nullptr, dialog) << program.DescribeWindows();
        EXPECT_EQ(destination, ControlText(dialog, IDC_MM_JOIN_DESTINATION)) << "the destination typed before the end";
        PressButton(dialog, IDOK);
        ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(dialog); }, kProgramWaitMs));
        program.Close();
        EXPECT_EQ(0u, program.WaitForExit(kProgramWaitMs)) << program.DescribeWindows();
    }
    ::DeleteFileA(file.c_str());
    ::DeleteFileA(TempFile(item.c_str()).c_str());
}

} // namespace

namespace {

// The video chunks of an AVI file; -1 (with the test's failures) when it does not parse.
int VideoChunks(const std::string& path)
{
    for (const ClipStream& stream : ReadClipStreams(WidePath(path)))
    {
        if (stream.type == mmioFOURCC('v', 'i', 'd', 's'))
            return static_cast<int>(stream.chunks.size());
    }
    return -1;
}

// The names of the files in the folder.
std::set<std::string> FolderNames(const std::string& folder)
{
    std::set<std::string> names;
    WIN32_FIND_DATAA found;
    const HANDLE find = ::FindFirstFileA((folder + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do
    {
        const std::string name = found.cFileName;
        if (name != "." && name != "..")
            names.insert(name);
    } while (::FindNextFileA(find, &found));
    ::FindClose(find);
    return names;
}

// The program held while the join it runs copies ("Join Files - Working...") and has written a
// second of the first recording at least, so that the end the test asks for is waiting when the run
// goes on: the caption is read again once the program is held, and the run's last pump of the queue
// comes after the caption changes. Null (with the test's failures) when the join was not held so.
std::unique_ptr<ProgramHold> HoldWhileCopying(const KeldraProcess& program)
{
    std::unique_ptr<ProgramHold> hold;
    bool seen = false;
    WaitUntil(
        [&] {
            HWND progress = FindProcessWindow(program.Id(), "#32770", [](HWND dialog) {
                char text[128] = "";
                ::GetWindowTextA(dialog, text, sizeof text);
                return std::string(text).rfind("Join Files - ", 0) == 0;
            });
            // Gone once seen: the join went through before it was held.
            if (!progress)
                return seen || !program.Running();
            seen = true;
            if (::SendMessageA(::GetDlgItem(progress, IDC_MM_JOIN_CURRENT_PROGRESS), PBM_GETPOS, 0, 0) < 1)
                return false;
            hold.reset(new ProgramHold(program));
            char text[128] = "";
            ::GetWindowTextA(progress, text, sizeof text);
            if (hold->Held() && std::string(text) == "Join Files - Working...")
                return true;
            hold.reset();
            return false;
        },
        kProgramWaitMs);
    EXPECT_NE(nullptr, hold) << "the join was not held while it copied: " << program.DescribeWindows();
    return hold;
}

// A join that Join Files runs when the program is asked to end is aborted as its Abort aborts it,
// and the program then ends: a destination that was there stays as it was, one that was free keeps
// the part written (a finished file of fewer frames than the join's), and nothing is left beside
// it, also when the program is ended at once after the end of the session was told. An end that
// comes before the join wrote anything (queued behind the click on Join) leaves a free destination
// free.
TEST_F(ProgramEndTest, AJoinRunningAtTheEndIsAbortedAsItsAbortAbortsIt)
{
    enum class When
    {
        Copying,
        BeforeWriting
    };
    struct Case
    {
        EndBy by;
        bool existed;
        When when;
    };
    const Case cases[] = {
        {EndBy::Close, true, When::Copying},        {EndBy::Close, false, When::Copying},
        {EndBy::Close, false, When::BeforeWriting}, {EndBy::Session, true, When::Copying},
        {EndBy::Session, false, When::Copying},
    };
    const ComApartment com(COINIT_APARTMENTTHREADED);
    const std::string first = TempFile("KeldraEndJoinFirst.avi");
    const std::string second = TempFile("KeldraEndJoinSecond.avi");
    KnownRecording known;
    known.frames = 3000;
    ASSERT_TRUE(WriteKnownRecording(WidePath(first), known));
    ASSERT_TRUE(::CopyFileA(first.c_str(), second.c_str(), FALSE));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(EndName(c.by)) + (c.existed ? ", a destination that was there" : ", a free one") +
                     (c.when == When::Copying ? ", while the join copies" : ", before the join writes"));
        const TempFolder folder("KeldraEndJoin");
        const std::string destination = folder.File("KeldraEndJoined.avi");
        if (c.existed)
        {
            ASSERT_TRUE(::CopyFileA(first.c_str(), destination.c_str(), FALSE));
        }
        const std::vector<uint8_t> before = FileBytes(WidePath(destination));
        const std::set<std::string> namesBefore = FolderNames(folder.Path());
        ProgramRegistryKey registry;
        PrepareFirstStart();
        KeldraProcess program;
        StartAndAnswerAssociation(program, 101, true);
        AnswerFileCommand(program, ID_KELDRA_ADD_EXISTING_VIDEOS, first);
        AnswerFileCommand(program, ID_KELDRA_ADD_EXISTING_VIDEOS, second);
        if (HasFatalFailure())
            return;
        HWND frame = program.MainFrame();
        ::PostMessageA(frame, WM_COMMAND, ID_KELDRA_TOOLS_JOIN_FILES, 0);
        HWND join = WaitForDialogCaptioned(program, "Join Files");
        ASSERT_NE(nullptr, join) << program.DescribeWindows();
        ::SendMessageA(::GetDlgItem(join, IDC_MM_JOIN_DESTINATION), WM_SETTEXT, 0,
                       reinterpret_cast<LPARAM>(destination.c_str()));
        std::unique_ptr<ProgramHold> hold;
        if (c.when == When::BeforeWriting)
        {
            hold.reset(new ProgramHold(program));
            ASSERT_TRUE(hold->Held());
            PressButton(join, IDC_MM_JOIN_JOIN);
        }
        else
        {
            PressButton(join, IDC_MM_JOIN_JOIN);
            hold = HoldWhileCopying(program);
            ASSERT_NE(nullptr, hold);
        }
        if (c.by == EndBy::Session)
        {
            EXPECT_TRUE(program.EndSessionAtOnce(*hold, kProgramWaitMs));
            EXPECT_NE(STILL_ACTIVE, program.WaitForExit(kProgramWaitMs)) << program.DescribeWindows();
        }
        else
        {
            ::PostMessageA(frame, WM_CLOSE, 0, 0);
            hold->Release();
            EXPECT_EQ(0u, program.WaitForExit(kProgramWaitMs)) << program.DescribeWindows();
        }
        std::set<std::string> namesAfter = namesBefore;
        if (c.existed)
        {
            EXPECT_TRUE(FileBytes(WidePath(destination)) == before) << "the destination that was there changed";
        }
        else if (c.when == When::BeforeWriting)
        {
            EXPECT_FALSE(FileExists(destination)) << "a file at the free destination, though the join wrote nothing";
        }
        else
        {
            EXPECT_TRUE(AviIsFinished(destination)) << "the part written at the free destination";
            const int frames = VideoChunks(destination);
            EXPECT_GT(frames, 0) << "none of the second written before the end";
            EXPECT_LT(frames, 2 * known.frames) << "the join was not aborted";
            namesAfter.insert("KeldraEndJoined.avi");
        }
        EXPECT_EQ(namesAfter, FolderNames(folder.Path())) << "what the join left in the destination's folder";
    }
    ::DeleteFileA(first.c_str());
    ::DeleteFileA(second.c_str());
}

} // namespace

namespace {

// A question without Cancel (the worklist's remove question: Yes or No) is open over the main
// window when the program is asked to close. The close cannot answer it as its close box would:
// the program stays as it is, the question open, and the main window names it as what kept the
// close from ending the program. Once the user has answered it, a close ends the program.
TEST_F(ProgramEndTest, ACloseWithAQuestionWithoutCancelOpenNamesItAndEndsOnceItIsAnswered)
{
    ProgramRegistryKey registry;
    PrepareFirstStart();
    const std::string target = TempFile("KeldraEndHeld.avi");
    ::DeleteFileA(target.c_str());
    KeldraProcess program;
    StartAndAnswerAssociation(program, 101, true);
    // A new item, selected.
    AnswerFileCommand(program, kNewVideoRecording, target);
    if (HasFatalFailure())
        return;
    HWND frame = program.MainFrame();
    ::PostMessageA(frame, WM_COMMAND, ID_KELDRA_ITEM_REMOVE, 0);
    HWND question = program.WaitForDialog(kProgramWaitMs);
    ASSERT_NE(nullptr, question) << program.DescribeWindows();
    ASSERT_EQ("Are you sure you want to remove selected item(s) from the worklist?", ControlText(question, 0xFFFF));

    // Sent, as the run command's close tool sends it: it returns once the close has been answered.
    DWORD_PTR result = 0;
    ASSERT_NE(0, ::SendMessageTimeoutA(frame, WM_CLOSE, 0, 0, SMTO_NORMAL, kProgramWaitMs, &result))
        << program.DescribeWindows();
    EXPECT_TRUE(program.Running());
    EXPECT_TRUE(::IsWindow(question) && ::IsWindowVisible(question)) << "the close answered the question";
    EXPECT_EQ(question, static_cast<HWND>(::GetPropA(frame, kEndHeldBy)))
        << "the main window does not name the question that kept the close";
    PressButton(question, IDNO);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(question); }, kProgramWaitMs));
    ::PostMessageA(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, program.WaitForExit(kProgramWaitMs)) << program.DescribeWindows();
    ::DeleteFileA(target.c_str());
}

} // namespace

namespace {

// The program's single-instance lock, held by the test while the holder lives: the main window's
// end takes it (to clear the window's handle in the shared section), and waits there meanwhile.
class SharedSectionHold
{
public:
    SharedSectionHold() : m_mutex(::CreateMutexA(nullptr, FALSE, SingleInstanceMutexName))
    {
        m_held = m_mutex && ::WaitForSingleObject(m_mutex, kProgramWaitMs) == WAIT_OBJECT_0;
    }
    ~SharedSectionHold()
    {
        if (m_held)
            ::ReleaseMutex(m_mutex);
        if (m_mutex)
            ::CloseHandle(m_mutex);
    }
    SharedSectionHold(const SharedSectionHold&) = delete;
    SharedSectionHold& operator=(const SharedSectionHold&) = delete;
    bool Held() const { return m_held; }

private:
    HANDLE m_mutex;
    bool m_held = false;
};

// A close that comes while a dialog is open over the main window (Preferences, which closes as its
// close box closes it) goes on later, from the program's own queue, once the dialog's run has
// returned. Until the main window is gone it says so, also while its end is half-way: a program
// that asked for the close and looked then (the run command's close tool) took the program for
// one that had refused it and runs on.
TEST_F(ProgramEndTest, AClosePutOffForADialogIsOnItsWayUntilTheMainWindowIsGone)
{
    ProgramRegistryKey registry;
    PrepareFirstStart();
    KeldraProcess program;
    StartAndAnswerAssociation(program, 101, true);
    if (HasFatalFailure())
        return;
    HWND frame = program.MainFrame();
    ::PostMessageA(frame, WM_COMMAND, ID_KELDRA_FILE_PREFERENCES, 0);
    ASSERT_NE(nullptr, WaitForDialogCaptioned(program, "Preferences")) << program.DescribeWindows();
    bool putOff = false;
    bool halfWay = false;
    bool onItsWay = false;
    {
        SharedSectionHold hold;
        ASSERT_TRUE(hold.Held());
        // Sent, as the close tool sends it: it returns once the close has been put off.
        DWORD_PTR result = 0;
        ASSERT_NE(0, ::SendMessageTimeoutA(frame, WM_CLOSE, 0, 0, SMTO_NORMAL, kProgramWaitMs, &result))
            << program.DescribeWindows();
        putOff = ::GetPropA(frame, kEndOnItsWay) != nullptr;
        // The window's end hides it first; then it waits for the lock, answering nothing.
        halfWay = WaitUntil([&] { return !::IsWindowVisible(frame); }, kProgramWaitMs) &&
                  ::SendMessageTimeoutA(frame, WM_NULL, 0, 0, SMTO_NORMAL, ScaledWaitMs(500), &result) == 0 &&
                  ::IsWindow(frame);
        onItsWay = ::GetPropA(frame, kEndOnItsWay) != nullptr;
    }
    EXPECT_TRUE(putOff) << "the close put off is not marked";
    EXPECT_TRUE(halfWay) << "the main window's end did not wait for the lock: " << program.DescribeWindows();
    EXPECT_TRUE(onItsWay) << "the main window, half-way through its end, no longer says that its close goes on";
    EXPECT_EQ(0u, program.WaitForExit(kProgramWaitMs)) << program.DescribeWindows();
}

} // namespace
