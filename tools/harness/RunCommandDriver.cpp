// Drives the program the run command started, from a process of its own in the run's prefix and
// on its display, as a user at the screen would: the run command test starts it with wine64.
//   play <item>   answers the boxes of a first start opened on a worklist file (closes the tip of
//                 the day, answers No to the association question), finds the worklist holding the
//                 one item the file names, selects it and plays it (Play > Normal);
//                 once the player's status bar says "Playing" it prints the screen rectangle of
//                 the player's video window as "video <left> <top> <right> <bottom>"
//   ready         closes the player, if one is open, and waits until the main window takes input
//                 with no box left
//   target        waits for New Video Recording's file dialog
//   recording     waits until a recording runs (the main window gone to its minimised state)
//   report        waits for the capturing report after a recording and prints the screen point of
//                 its Close button as "close <x> <y>"
//   new-recording waits until the report is gone and New Video Recording's file dialog opens (the
//                 user's Ctrl+N), then cancels it
//   close         closes the player and then the main window, as their close boxes do, and waits
//                 until the program has ended
// Exit code 0 when every step held; otherwise the step that did not and the program's windows.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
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
const int kWorklistList = 0xE900;
const WPARAM kPlayNormal = 32924;
const int kPlayerStatusBar = 26002;
const int kPlayerVideoWindow = 1004;
const int kFileNameCombo = 1148;
const int kFileNameEdit = 1152;
const int kReportFile = 3001;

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

std::string WindowText(HWND window)
{
    char text[512] = "";
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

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

// The boxes of a first start opened on a file (no wizard then): the tip of the day, closed, then
// the association question, answered No; until the main window takes input with no box left.
int AnswerFirstStart(const Program& program)
{
    HWND tip = program.WaitForDialog(kTipArea);
    if (!tip)
        return Fail(program, "no tip of the day");
    PressButton(tip, IDOK);
    // The press is posted: until the tip is gone it would be taken for the next box.
    if (!WaitUntil([&] { return !::IsWindow(tip); }, kStepMs))
        return Fail(program, "the tip of the day does not close");
    HWND prompt = program.WaitForDialog(kAssociationCheckBox);
    if (!prompt)
        return Fail(program, "no association question after the tip of the day");
    PressButton(prompt, kNoButton);
    const bool ready = WaitUntil(
        [&] {
            return !::IsWindow(prompt) && ::IsWindowVisible(program.Frame()) && ::IsWindowEnabled(program.Frame()) &&
                   program.Dialog(0) == nullptr;
        },
        kStepMs);
    return ready ? 0 : Fail(program, "the main window does not take input after the association question");
}

int Play(const Program& program, const std::string& item)
{
    if (const int failed = AnswerFirstStart(program))
        return failed;
    HWND list = Descendant(program.Frame(), kWorklistList, WC_LISTVIEWA);
    if (!list)
        return Fail(program, "the main window has no worklist");
    const LRESULT count = ::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
    const std::string text = count == 1 ? program.ListItemText(list, 0) : std::string();
    if (count != 1 || text != item)
    {
        return Fail(program, "the worklist holds " + std::to_string(count) + " items (the first \"" + text +
                                 "\"), not the one item \"" + item + "\" of the worklist file");
    }
    if (!program.SelectListItem(list, 0))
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
    std::fflush(stdout);
    return 0;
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

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    const bool simple = command == "close" || command == "ready" || command == "target" || command == "recording" ||
                        command == "report" || command == "new-recording";
    if (!((command == "play" && argc == 3) || (simple && argc == 2)))
    {
        std::fprintf(stderr, "usage: harness_run_command_driver play <item> | ready | target | recording | "
                             "report | new-recording | close\n");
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
    if (command == "play")
        return Play(program, argv[2]);
    if (command == "ready")
        return Ready(program);
    if (command == "target")
        return Target(program);
    if (command == "recording")
        return Recording(program);
    if (command == "report")
        return Report(program);
    if (command == "new-recording")
        return NewRecording(program);
    return Close(program);
}
