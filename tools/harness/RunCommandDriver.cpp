// Drives the program the run command started, from a process of its own in the run's prefix and
// on its display, as a user at the screen would: the run command test starts it with wine64 once
// the program runs, and gives it commands on its standard input, one a line. It answers each with
// what the command prints and then "end <the command's exit code>": 0 when every step held,
// otherwise the step that did not and the program's windows. It ends once the program has ended
// (so that it keeps no Wine session alive after it), or at the end of its input. The test presses
// the keys itself, through the display; the driver waits for what they should bring.
//   box tip       waits for the tip of the day of a first start
//   box question  waits for the association question (the tip of the day gone)
//   box save      waits for the question whether to save the worklist file's changes, and prints
//                 it as "question <its text>"
//   answer-boxes  closes the tip of the day, if it is open, and answers No to the association
//                 question, and waits until the main window takes input with no box left (what the
//                 keys should have done, so that a test whose keys failed goes on)
//   wizard        waits for the wizard, the window of a start in the wizard
//   worklist      prints the worklist's items, one "item <name>" line each
//   open <file>   waits until the main window's title names the worklist file opened (File > Open
//                 Worklist), answering Yes if the program asks whether to drop the changes of the
//                 worklist it had
//   play <item>   selects the worklist's item and plays it (Play > Normal); once the player's
//                 status bar says "Playing" it prints the screen rectangle of the player's video
//                 window as "video <left> <top> <right> <bottom>" and the length the player gives
//                 the file as "length <milliseconds>"
//   where <item>  prints the screen point in the middle of the worklist's item as "at <x> <y>" (where
//                 a click selects it and gives the worklist the keyboard)
//   ready         closes the player, if one is open, and waits until the main window takes input
//                 with no box left
//   target        waits for a file dialog (New Video Recording's, Open Worklist's, Add Existing
//                 Videos')
//   recording     waits until a recording runs (the main window gone to its minimised state)
//   frames <n>    waits until the main window's status bar counts at least n recorded frames
//   report        waits for the capturing report after a recording and prints the screen point of
//                 its Close button as "close <x> <y>"
//   new-recording waits until the report is gone and New Video Recording's file dialog opens (the
//                 user's Ctrl+N), then cancels it
//   close         closes the player and then the main window, as their close boxes do, and waits
//                 until the program has ended
//   narrate <file> opens Replace Audio from the main window (answering the notice that the preview
//                 is held off for it, if one comes), opens the file (its Windows path) through
//                 Replace Audio's Open dialog, records a narration over it until the recorded time
//                 passes 1.5 s, stops, and waits until the merge plays: Replace Audio then holds a
//                 narration that is not saved
//   box narration waits for Replace Audio's question whether to save its narration, and prints it
//                 as "question <its text>"
//   box remove    waits for the worklist's question whether to remove the selected item (Yes or No,
//                 no Cancel), and prints it as "question <its text>"
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ProcessWindows.h"
#include "StatusPaneText.h"
#include "WaitUntil.h"

namespace {

const DWORD kStepMs = 60000;
const char kMainFrameClass[] = "KeldraMainFrame";
const int kTipArea = 103;
const int kAssociationCheckBox = 1024;
const int kNoButton = 101;
// The static control of a message box that holds its text.
const int kMessageBoxText = 0xFFFF;
const char kSaveQuestion[] = "Save changes to ";
const char kDropChangesQuestion[] = "Current worklist has not been saved";
const int kWorklistList = 0xE900;
const WPARAM kPlayNormal = 32924;
const int kPlayerStatusBar = 26002;
const int kPlayerVideoWindow = 1004;
const int kFileNameCombo = 1148;
const int kFileNameEdit = 1152;
const int kReportFile = 3001;
const int kSwitchToFullModeButton = 100;
const int kPlayerPositionPane = 1;
// Replace Audio: its command in the main window, its caption, its commands and its question.
const WPARAM kReplaceAudio = 32919;
const char kReplacerCaption[] = "Replace Audio";
const WPARAM kReplacerOpen = 736;
const WPARAM kReplacerRecord = 315;
const WPARAM kReplacerStop = 318;
const int kReplacerStatusBar = 26002;
const char kNarrationQuestion[] = "Do you want to save the changes?";
// The worklist's question at Delete (Remove from Worklist), which has no Cancel.
const char kRemoveQuestion[] = "Are you sure you want to remove selected item(s) from the worklist?";
// Its time pane while a narration records: the recorded time alone, after this many blanks.
const size_t kRecordedTimeBlanks = 22;
const long long kNarrationMs = 1500;
// The capturing layout of the main window's status bar: the message, frames, elapsed time and the
// record indicator.
const int kFramesPane = 1;
const int kFrameStatusBar = 0xE801;

struct ChildSearch
{
    int id;
    const char* className; // null for any class
    HWND found;
};

BOOL CALLBACK FindChild(HWND child, LPARAM data)
{
    ChildSearch* search = reinterpret_cast<ChildSearch*>(data);
    char name[32] = "";
    ::GetClassNameA(child, name, sizeof name);
    if (::GetDlgCtrlID(child) != search->id || (search->className && std::strcmp(name, search->className) != 0))
        return TRUE;
    search->found = child;
    return FALSE;
}

std::string WindowText(HWND window)
{
    char text[512] = "";
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

// The text of a message box; empty for another window.
std::string MessageText(HWND box)
{
    HWND text = ::GetDlgItem(box, kMessageBoxText);
    return text ? WindowText(text) : std::string();
}

class ProcessHandle
{
public:
    explicit ProcessHandle(HANDLE handle) : m_handle(handle) {}
    ~ProcessHandle()
    {
        if (m_handle)
            ::CloseHandle(m_handle);
    }
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;
    HANDLE Get() const { return m_handle; }

private:
    HANDLE m_handle;
};

// The program of the prefix, seen from outside through its windows.
class Program
{
public:
    Program(HWND frame, DWORD id)
        : m_frame(frame), m_id(id),
          m_process(::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE | SYNCHRONIZE, FALSE, id))
    {
    }

    bool Opened() const { return m_process.Get() != nullptr; }
    HANDLE Process() const { return m_process.Get(); }
    HWND Frame() const { return m_frame; }
    bool Running() const { return ::WaitForSingleObject(m_process.Get(), 0) == WAIT_TIMEOUT; }
    bool WaitForExit(DWORD timeoutMs) const
    {
        return ::WaitForSingleObject(m_process.Get(), timeoutMs) == WAIT_OBJECT_0;
    }

    // A visible dialog of the program carrying the control (any dialog for 0), or null.
    HWND Dialog(int controlId) const
    {
        return FindProcessWindow(
            m_id, "#32770", [controlId](HWND dialog) { return controlId == 0 || ::GetDlgItem(dialog, controlId); });
    }
    // The dialog, waited for while the program runs; null when it did not come.
    HWND WaitForDialog(int controlId) const
    {
        HWND dialog = nullptr;
        WaitUntil([&] { return (dialog = Dialog(controlId)) != nullptr || !Running(); }, kStepMs);
        return dialog;
    }

    // A visible dialog of the program with the caption, or null.
    HWND DialogCaptioned(const std::string& caption) const
    {
        return FindProcessWindow(m_id, "#32770", [&caption](HWND dialog) { return WindowText(dialog) == caption; });
    }

    // A visible message box of the program whose text begins with the words, or null.
    HWND MessageBoxSaying(const std::string& words) const
    {
        return FindProcessWindow(m_id, "#32770",
                                 [&words](HWND box) { return MessageText(box).compare(0, words.size(), words) == 0; });
    }

    std::string DescribeWindows() const { return DescribeProcessWindows(m_id); }

    // The text of an item of one of the program's list views; "?" when it cannot be read.
    std::string ListItemText(HWND list, int item) const
    {
        char text[MAX_PATH] = "";
        RemoteBlock block(m_process.Get(), sizeof(LVITEMA) + sizeof text);
        LVITEMA request = {};
        request.iSubItem = 0;
        request.pszText = reinterpret_cast<LPSTR>(block.Address(sizeof request));
        request.cchTextMax = sizeof text;
        if (!block.Valid() || !block.Write(&request, sizeof request) || !block.Write(text, sizeof text, sizeof request))
            return "?";
        ::SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(item), block.Address());
        if (!block.Read(text, sizeof text, sizeof request))
            return "?";
        text[sizeof text - 1] = '\0';
        return text;
    }

    // The rectangle of an item of one of the program's list views, in the list's client
    // coordinates; false when it cannot be read.
    bool ListItemRect(HWND list, int item, RECT& rect) const
    {
        RemoteBlock block(m_process.Get(), sizeof(RECT));
        RECT request = {};
        request.left = LVIR_BOUNDS;
        return block.Valid() && block.Write(&request, sizeof request) &&
               ::SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(item), block.Address()) != 0 &&
               block.Read(&rect, sizeof rect);
    }

    // Selects and focuses an item of one of the program's list views, as a click on it does.
    bool SelectListItem(HWND list, int item) const
    {
        RemoteBlock block(m_process.Get(), sizeof(LVITEMA));
        LVITEMA change = {};
        change.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        change.state = LVIS_SELECTED | LVIS_FOCUSED;
        return block.Valid() && block.Write(&change, sizeof change) &&
               ::SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(item), block.Address()) != 0;
    }

    // The text of a pane of one of the program's status bars; "?" when it cannot be read.
    std::string StatusPaneText(HWND bar, int pane) const
    {
        std::string text;
        return RemoteStatusPaneText(m_process.Get(), bar, pane, text) ? text : "?";
    }

private:
    HWND m_frame;
    DWORD m_id;
    ProcessHandle m_process;
};

// The window with the id (and the class, unless null) among the window's descendants: a control
// may sit in a pane, and a pane's view may carry a control's id.
HWND Descendant(HWND parent, int id, const char* className)
{
    ChildSearch search = {id, className, nullptr};
    ::EnumChildWindows(parent, FindChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void PressButton(HWND dialog, int id)
{
    // Posted: a sent press would wait on whatever the button starts, a modal loop included.
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

int Fail(const Program& program, const std::string& what)
{
    std::printf("driver: %s\nthe program's windows:\n%s", what.c_str(), program.DescribeWindows().c_str());
    std::fflush(stdout);
    return 1;
}

// The main window takes input again, with no box of the program left.
bool FrameReady(const Program& program)
{
    return WaitUntil(
        [&] {
            return ::IsWindowVisible(program.Frame()) && !::IsIconic(program.Frame()) &&
                   ::IsWindowEnabled(program.Frame()) && program.Dialog(0) == nullptr;
        },
        kStepMs);
}

// Waits for the program's message box whose text begins with the words and prints its text as
// "question <text>"; the failure names what did not come.
int Question(const Program& program, const char* words, const std::string& what)
{
    HWND question = nullptr;
    WaitUntil([&] { return (question = program.MessageBoxSaying(words)) || !program.Running(); }, kStepMs);
    if (!question)
        return Fail(program, "no " + what);
    std::printf("question %s\n", MessageText(question).c_str());
    std::fflush(stdout);
    return 0;
}

int Box(const Program& program, const std::string& kind)
{
    if (kind == "narration")
        return Question(program, kNarrationQuestion, "question of Replace Audio's whether to save its narration");
    if (kind == "save")
        return Question(program, kSaveQuestion, "question whether to save the worklist file");
    if (kind == "remove")
        return Question(program, kRemoveQuestion, "question whether to remove the selected item");
    if (kind == "tip")
        return program.WaitForDialog(kTipArea) ? 0 : Fail(program, "no tip of the day");
    HWND prompt = nullptr;
    const bool asked = WaitUntil(
        [&] {
            prompt = program.Dialog(kAssociationCheckBox);
            return (prompt && !program.Dialog(kTipArea)) || !program.Running();
        },
        kStepMs);
    return asked && prompt ? 0 : Fail(program, "no association question with the tip of the day gone");
}

// The boxes of a first start opened on a file (no wizard then) that are still open: the tip of the
// day, closed, then the association question, answered No; until the main window takes input with
// no box left.
int AnswerBoxes(const Program& program)
{
    if (HWND tip = program.Dialog(kTipArea))
    {
        PressButton(tip, IDOK);
        // The press is posted: until the tip is gone it would be taken for the next box.
        if (!WaitUntil([&] { return !::IsWindow(tip); }, kStepMs))
            return Fail(program, "the tip of the day does not close");
    }
    // The question follows the tip (a new prefix has no association).
    HWND prompt = program.WaitForDialog(kAssociationCheckBox);
    if (prompt)
        PressButton(prompt, kNoButton);
    return FrameReady(program) ? 0 : Fail(program, "the main window does not take input after the first start's boxes");
}

int Open(const Program& program, const std::string& file)
{
    const std::string title = "Kova Scenecraft (" + file + ")";
    const bool opened = WaitUntil(
        [&] {
            if (HWND question = program.MessageBoxSaying(kDropChangesQuestion))
                PressButton(question, IDYES);
            return WindowText(program.Frame()).compare(0, title.size(), title) == 0 || !program.Running();
        },
        kStepMs);
    return opened && program.Running() ? 0
                                       : Fail(program, "the main window's title does not name " + file +
                                                           " (it reads \"" + WindowText(program.Frame()) + "\")");
}

int Wizard(const Program& program)
{
    return program.WaitForDialog(kSwitchToFullModeButton) ? 0 : Fail(program, "no wizard");
}

HWND WorklistView(const Program& program)
{
    return Descendant(program.Frame(), kWorklistList, WC_LISTVIEWA);
}

int Worklist(const Program& program)
{
    HWND list = WorklistView(program);
    if (!list)
        return Fail(program, "the main window has no worklist");
    const LRESULT count = ::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
    for (int i = 0; i < count; ++i)
        std::printf("item %s\n", program.ListItemText(list, i).c_str());
    std::fflush(stdout);
    return 0;
}

// "hh:mm:ss.mmm" as milliseconds; -1 for another text.
long long Milliseconds(const std::string& text)
{
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int milliseconds = 0;
    if (std::sscanf(text.c_str(), "%d:%d:%d.%d", &hours, &minutes, &seconds, &milliseconds) != 4)
        return -1;
    return ((hours * 60LL + minutes) * 60 + seconds) * 1000 + milliseconds;
}

// The index of the worklist's item, or -1 when it holds none of the name.
int WorklistIndex(const Program& program, HWND list, const std::string& item)
{
    const int count = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int index = 0; index < count; ++index)
    {
        if (program.ListItemText(list, index) == item)
            return index;
    }
    return -1;
}

int Where(const Program& program, const std::string& item)
{
    HWND list = WorklistView(program);
    if (!list)
        return Fail(program, "the main window has no worklist");
    const int index = WorklistIndex(program, list, item);
    RECT rect = {};
    if (index < 0 || !program.ListItemRect(list, index, rect))
        return Fail(program, "the worklist does not show \"" + item + "\"");
    POINT middle = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    ::ClientToScreen(list, &middle);
    std::printf("at %ld %ld\n", middle.x, middle.y);
    std::fflush(stdout);
    return 0;
}

int Play(const Program& program, const std::string& item)
{
    HWND list = WorklistView(program);
    if (!list)
        return Fail(program, "the main window has no worklist");
    const int index = WorklistIndex(program, list, item);
    if (index < 0)
        return Fail(program, "the worklist does not hold \"" + item + "\"");
    if (!program.SelectListItem(list, index))
        return Fail(program, "the worklist's item cannot be selected");
    ::PostMessageA(program.Frame(), WM_COMMAND, kPlayNormal, 0);
    HWND player = program.WaitForDialog(kPlayerStatusBar);
    if (!player)
        return Fail(program, "Play > Normal opened no player");
    const std::string caption = "Playing - " + item;
    HWND bar = ::GetDlgItem(player, kPlayerStatusBar);
    std::string state;
    const bool playing = WaitUntil(
        [&] {
            state = program.StatusPaneText(bar, 0);
            return (WindowText(player) == caption && state == "Playing") || !::IsWindow(player);
        },
        kStepMs);
    if (!playing || !::IsWindow(player))
        return Fail(program, "the player is not playing \"" + item + "\" (its status: \"" + state + "\")");
    RECT video = {};
    if (!::GetWindowRect(Descendant(player, kPlayerVideoWindow, nullptr), &video))
        return Fail(program, "the player has no video window");
    std::printf("video %ld %ld %ld %ld\n", video.left, video.top, video.right, video.bottom);
    // " <position>/<length> ".
    const std::string position = program.StatusPaneText(bar, kPlayerPositionPane);
    const size_t slash = position.find('/');
    std::printf("length %lld\n", slash == std::string::npos ? -1 : Milliseconds(position.substr(slash + 1)));
    std::fflush(stdout);
    return 0;
}

int Ready(const Program& program)
{
    if (HWND player = program.Dialog(kPlayerStatusBar))
        ::PostMessageA(player, WM_CLOSE, 0, 0);
    return FrameReady(program) ? 0 : Fail(program, "the main window does not take input after the player closes");
}

// New Video Recording's file dialog, null when none is open.
HWND TargetDialog(const Program& program)
{
    HWND dialog = program.Dialog(kFileNameCombo);
    return dialog ? dialog : program.Dialog(kFileNameEdit);
}

int Target(const Program& program)
{
    return WaitUntil([&] { return TargetDialog(program) != nullptr; }, kStepMs)
               ? 0
               : Fail(program, "New Video Recording opens no file dialog");
}

int Recording(const Program& program)
{
    return WaitUntil([&] { return TargetDialog(program) == nullptr && ::IsIconic(program.Frame()); }, kStepMs)
               ? 0
               : Fail(program, "no recording runs (the main window is not minimised)");
}

int Frames(const Program& program, int wanted)
{
    HWND bar = Descendant(program.Frame(), kFrameStatusBar, STATUSCLASSNAMEA);
    std::string text;
    const bool counted = WaitUntil(
        [&] {
            text = program.StatusPaneText(bar, kFramesPane);
            int frames = 0;
            return (std::sscanf(text.c_str(), "Frames: %d", &frames) == 1 && frames >= wanted) || !program.Running();
        },
        kStepMs);
    return counted && program.Running() ? 0
                                        : Fail(program, "the recording does not count " + std::to_string(wanted) +
                                                            " frames (the status bar: \"" + text + "\")");
}

int Report(const Program& program)
{
    HWND report = program.WaitForDialog(kReportFile);
    RECT close = {};
    if (!report || !::GetWindowRect(::GetDlgItem(report, IDCANCEL), &close))
        return Fail(program, "no capturing report after the recording");
    std::printf("close %ld %ld\n", (close.left + close.right) / 2, (close.top + close.bottom) / 2);
    std::fflush(stdout);
    return 0;
}

int NewRecording(const Program& program)
{
    HWND dialog = nullptr;
    if (!WaitUntil([&] { return program.Dialog(kReportFile) == nullptr && (dialog = TargetDialog(program)); },
                   kStepMs / 4))
    {
        char name[128] = "";
        ::GetClassNameA(::GetForegroundWindow(), name, sizeof name);
        return Fail(program,
                    std::string("New Video Recording did not open (the foreground window's class: ") + name + ")");
    }
    PressButton(dialog, IDCANCEL);
    return FrameReady(program) ? 0 : Fail(program, "the main window does not take input after the file dialog");
}

int Close(const Program& program)
{
    if (HWND player = program.Dialog(kPlayerStatusBar))
    {
        ::PostMessageA(player, WM_CLOSE, 0, 0);
        if (!WaitUntil([&] { return !::IsWindow(player); }, kStepMs))
            return Fail(program, "the player does not close");
    }
    ::PostMessageA(program.Frame(), WM_CLOSE, 0, 0);
    return program.WaitForExit(kStepMs) ? 0 : Fail(program, "the program does not end when its window closes");
}

// The recorded time of Replace Audio's time pane while a narration records; -1 when it shows the
// video's position instead.
long long RecordedMs(const std::string& pane)
{
    if (pane.size() <= kRecordedTimeBlanks ||
        pane.compare(0, kRecordedTimeBlanks, std::string(kRecordedTimeBlanks, ' ')) != 0)
        return -1;
    return Milliseconds(pane.substr(pane.find_first_not_of(' ')));
}

int Narrate(const Program& program, const std::string& file)
{
    ::PostMessageA(program.Frame(), WM_COMMAND, kReplaceAudio, 0);
    HWND replacer = nullptr;
    WaitUntil(
        [&] {
            replacer = program.DialogCaptioned(kReplacerCaption);
            HWND notice = replacer ? nullptr : program.Dialog(IDOK);
            if (notice)
                PressButton(notice, IDOK);
            return replacer != nullptr || !program.Running();
        },
        kStepMs);
    if (!replacer)
        return Fail(program, "Replace Audio did not open");
    ::PostMessageA(replacer, WM_COMMAND, kReplacerOpen, 0);
    HWND files = nullptr;
    if (!WaitUntil([&] { return (files = TargetDialog(program)) != nullptr; }, kStepMs))
        return Fail(program, "Replace Audio's Open opens no file dialog");
    HWND name = Descendant(files, kFileNameCombo, "Edit");
    if (!name)
        name = Descendant(files, kFileNameEdit, "Edit");
    if (!name)
        return Fail(program, "Replace Audio's Open dialog has no file name box");
    ::SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(file.c_str()));
    PressButton(files, IDOK);
    const std::string caption = std::string(kReplacerCaption) + " - " + file.substr(file.rfind('\\') + 1);
    HWND bar = ::GetDlgItem(replacer, kReplacerStatusBar);
    std::string state;
    if (!WaitUntil(
            [&] {
                state = program.StatusPaneText(bar, 0);
                return (WindowText(replacer) == caption && state == "Playing") || !::IsWindow(replacer);
            },
            kStepMs))
        return Fail(program, "Replace Audio does not play " + file + " (its state: \"" + state + "\")");
    ::PostMessageA(replacer, WM_COMMAND, kReplacerRecord, 0);
    if (!WaitUntil([&] { return RecordedMs(program.StatusPaneText(bar, 1)) >= kNarrationMs || !::IsWindow(replacer); },
                   kStepMs))
        return Fail(program, "no narration records (the time pane: \"" + program.StatusPaneText(bar, 1) + "\")");
    ::PostMessageA(replacer, WM_COMMAND, kReplacerStop, 0);
    // The merge closes the video; the merged file's open names it in the caption last of all.
    if (!WaitUntil(
            [&] {
                state = program.StatusPaneText(bar, 0);
                return (state == "Playing" && RecordedMs(program.StatusPaneText(bar, 1)) < 0 &&
                        WindowText(replacer) == caption) ||
                       !::IsWindow(replacer);
            },
            kStepMs) ||
        !::IsWindow(replacer))
        return Fail(program, "the narration's merge does not play (the state: \"" + state + "\")");
    return 0;
}

// The command's exit code; 2 for a command the driver does not know.
int RunCommand(const Program& program, const std::string& command, const std::string& argument, int words)
{
    const bool simple = command == "close" || command == "ready" || command == "target" || command == "recording" ||
                        command == "report" || command == "new-recording" || command == "answer-boxes" ||
                        command == "wizard" || command == "worklist";
    const bool withArgument = command == "play" || command == "where" || command == "frames" || command == "open" ||
                              command == "narrate" ||
                              (command == "box" && (argument == "tip" || argument == "question" || argument == "save" ||
                                                    argument == "narration" || argument == "remove"));
    if (!((withArgument && words == 2) || (simple && words == 1)))
    {
        std::printf(
            "driver: unknown command \"%s\"; the commands: box tip|question|save|narration|remove | answer-boxes | "
            "wizard | worklist | open <file> | play <item> | where <item> | ready | target | recording | frames <n> | "
            "report | new-recording | close | narrate <file>\n",
            command.c_str());
        return 2;
    }
    if (command == "box")
        return Box(program, argument);
    if (command == "answer-boxes")
        return AnswerBoxes(program);
    if (command == "wizard")
        return Wizard(program);
    if (command == "worklist")
        return Worklist(program);
    if (command == "open")
        return Open(program, argument);
    if (command == "play")
        return Play(program, argument);
    if (command == "where")
        return Where(program, argument);
    if (command == "ready")
        return Ready(program);
    if (command == "target")
        return Target(program);
    if (command == "recording")
        return Recording(program);
    if (command == "frames")
        return Frames(program, std::atoi(argument.c_str()));
    if (command == "report")
        return Report(program);
    if (command == "new-recording")
        return NewRecording(program);
    if (command == "narrate")
        return Narrate(program, argument);
    return Close(program);
}

// The driver between commands (0), running one (1), or ending with the program (2).
volatile LONG g_state = 0;

// Ends the driver once the program has ended and no command runs, so that the driver keeps no
// Wine session alive after the program.
DWORD WINAPI EndWithProgram(LPVOID process)
{
    ::WaitForSingleObject(static_cast<HANDLE>(process), INFINITE);
    while (::InterlockedCompareExchange(&g_state, 2, 0) != 0)
        ::Sleep(20);
    std::fflush(stdout);
    ::ExitProcess(0);
}

} // namespace

int main(int argc, char**)
{
    if (argc != 1)
    {
        std::fprintf(stderr, "usage: harness_run_command_driver (the commands on its standard input)\n");
        return 2;
    }
    // The main window, made early in the start.
    HWND frame = nullptr;
    if (!WaitUntil([&] { return (frame = ::FindWindowA(kMainFrameClass, nullptr)) != nullptr; }, kStepMs))
    {
        std::printf("driver: the program has no main window\n");
        return 1;
    }
    DWORD id = 0;
    ::GetWindowThreadProcessId(frame, &id);
    const Program program(frame, id);
    if (!program.Opened())
    {
        std::printf("driver: the program's process %lu cannot be opened\n", id);
        return 1;
    }
    const HANDLE watcher = ::CreateThread(nullptr, 0, EndWithProgram, program.Process(), 0, nullptr);
    if (!watcher)
    {
        std::printf("driver: no thread to watch the program\n");
        return 1;
    }
    ::CloseHandle(watcher);
    char line[1024];
    while (std::fgets(line, sizeof line, stdin))
    {
        char command[64] = "";
        char argument[512] = "";
        const int words = std::sscanf(line, "%63s %511s", command, argument);
        if (words < 1)
            continue;
        if (::InterlockedCompareExchange(&g_state, 1, 0) != 0)
            break;
        const int code = RunCommand(program, command, argument, words);
        std::printf("end %d\n", code);
        std::fflush(stdout);
        ::InterlockedExchange(&g_state, 0);
    }
    return 0;
}
