// The run command's close: asks the program it started to end as the close box of its main window
// does, so that the program's own question (whether to save a changed worklist file) is the only
// box the user meets, and says how the program answered. scripts/run.sh runs it in the program's
// prefix, out of the terminal's signals, when Ctrl+C, SIGTERM or SIGHUP ends the run.
//
// WM_CLOSE goes to the program's main window (the frame, window class "KeldraMainFrame") and to no
// other: the program's hidden helper windows (DDE, hot keys, notifications) would be torn down
// under it. The close is sent, so its return says that the program has answered it; a main window
// not made yet is waited for.
//
// What it finds is printed, a line each (the run names an unanswered question, or the box that kept
// the program open, when it has to end the program):
//   box <text>   a box the program opened since the close was sent (a question the close asks),
//                once;
//   held <text>  a dialog open before the close that the close cannot close as its close box does
//                (a question without Cancel, which its user must answer; a merge that runs): the
//                program refused the close without asking anything, and named the dialog in the
//                main window's property "KeldraEndHeldBy". The close waits until it has gone;
//   again        it has gone, and the close is sent again.
// Exit code:
//   0  the main window is gone: the program ends;
//   1  the program answered a box and runs on with its main window: the question was answered
//      Cancel, or the program could not write what it keeps and said so;
//   2  wrong use, or the close could not be sent.
// A close the program puts off goes on later from its own queue (the dialogs open over the main
// window close first, each asking its own question; the wizard ends first; a longer piece of work
// ends first): while it does, the main window carries the property "KeldraEndOnItsWay", and the
// answer is waited for until it has gone with no box open, or the main window is gone.
//
// A box answered at once (a key typed as it opens) may be gone before a look at the program's
// windows finds it, and the run could not name the question. So the creation of each box of the
// program is watched too (an event hook of the platform's, which holds the program's thread until
// this one has taken the event in), and a box just created is looked at again at once, until its
// text has been read.
#include <windows.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

const char kMainFrameClass[] = "KeldraMainFrame";
// The main window's property while a close it was asked for goes on later.
const char kEndOnItsWayProperty[] = "KeldraEndOnItsWay";
// The main window's property once it refused a close because of a dialog it could not close: the
// dialog's handle.
const char kEndHeldByProperty[] = "KeldraEndHeldBy";
// How often the program's windows are looked at; more often for a while after a box was created,
// until it opens and its text is read.
const DWORD kPollMs = 100;
const DWORD kNewBoxPollMs = 5;
const DWORD kNewBoxMs = 1000;
// The static control of a message box that holds its text.
const int kMessageBoxText = 0xFFFF;

// A dialog box (a message box is one).
bool IsBox(HWND window)
{
    char className[16] = "";
    return ::GetClassNameA(window, className, sizeof className) > 0 && std::string(className) == "#32770";
}

struct BoxSearch
{
    DWORD processId;
    std::set<HWND>* boxes;
};

BOOL CALLBACK CollectBox(HWND window, LPARAM data)
{
    const BoxSearch* search = reinterpret_cast<const BoxSearch*>(data);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && ::IsWindowVisible(window) && IsBox(window))
        search->boxes->insert(window);
    return TRUE;
}

// The visible dialog boxes of the process.
std::set<HWND> OpenBoxes(DWORD processId)
{
    std::set<HWND> boxes;
    BoxSearch search = {processId, &boxes};
    ::EnumWindows(CollectBox, reinterpret_cast<LPARAM>(&search));
    return boxes;
}

// A box's message (a message box's text), else its title; on one line.
std::string BoxText(HWND box)
{
    char text[1024] = "";
    HWND message = ::GetDlgItem(box, kMessageBoxText);
    if (!message || ::GetWindowTextA(message, text, sizeof text) == 0)
        ::GetWindowTextA(box, text, sizeof text);
    std::string line = text;
    for (char& c : line)
    {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return line;
}

struct Close
{
    HWND frame;
    volatile LONG answered;
};

// What the creation hook found, on this thread (the hook's events come in as it takes its
// messages): the program's process, the boxes it created since the close was sent and when the
// last one came.
struct Creations
{
    DWORD processId;
    std::set<HWND> boxes;
    DWORD lastTick;
};
Creations* g_creations = nullptr;

void CALLBACK OnCreate(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG, DWORD, DWORD)
{
    DWORD owner = 0;
    if (!g_creations || object != OBJID_WINDOW || !window || ::GetAncestor(window, GA_PARENT) != ::GetDesktopWindow())
        return;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner != g_creations->processId || !IsBox(window))
        return;
    g_creations->boxes.insert(window);
    g_creations->lastTick = ::GetTickCount();
}

// Waits up to the time for a message, and hands the ones that came (the hook's events) on.
void PumpFor(DWORD ms)
{
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, ms, QS_ALLINPUT);
    MSG message;
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&message);
}

DWORD WINAPI SendClose(LPVOID data)
{
    Close* close = static_cast<Close*>(data);
    // Returns once the frame's close has run (or its thread has ended).
    ::SendMessageA(close->frame, WM_CLOSE, 0, 0);
    ::InterlockedExchange(&close->answered, 1);
    return 0;
}

// Sends the close from a thread of its own; FALSE when there is none to be had.
bool StartClose(Close& close)
{
    ::InterlockedExchange(&close.answered, 0);
    const HANDLE sender = ::CreateThread(nullptr, 0, SendClose, &close, 0, nullptr);
    if (!sender)
    {
        std::fprintf(stderr, "kova_run_close: no thread to send the close from (error %lu)\n", ::GetLastError());
        return false;
    }
    ::CloseHandle(sender);
    return true;
}

void Print(const char* word, const std::string& text)
{
    if (text.empty())
        std::printf("%s\n", word);
    else
        std::printf("%s %s\n", word, text.c_str());
    std::fflush(stdout);
}

HWND WaitForMainWindow()
{
    HWND frame = nullptr;
    while (!(frame = ::FindWindowA(kMainFrameClass, nullptr)))
        ::Sleep(kPollMs);
    return frame;
}

} // namespace

int main(int argc, char**)
{
    if (argc != 1)
    {
        std::fprintf(stderr, "usage: kova_run_close (in the program's prefix)\n");
        return 2;
    }
    Close close = {WaitForMainWindow(), 0};
    DWORD processId = 0;
    ::GetWindowThreadProcessId(close.frame, &processId);
    // The boxes open before the close (a dialog the user has open) are not the close's.
    const std::set<HWND> before = OpenBoxes(processId);
    std::set<HWND> seen;
    Creations creations = {processId, {}, 0};
    g_creations = &creations;
    // Without the hook (none to be had), the boxes are only looked for.
    const HWINEVENTHOOK hook = ::SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_CREATE, nullptr, OnCreate, processId,
                                                 0, WINEVENT_OUTOFCONTEXT);
    // The send waits in a thread of its own while this one watches the program's boxes.
    if (!StartClose(close))
        return 2;
    // The dialog that held the close, until it has gone.
    HWND held = nullptr;
    int result = -1;
    while (result < 0)
    {
        if (!::IsWindow(close.frame))
        {
            result = 0;
            break;
        }
        if (held)
        {
            if (::IsWindow(held) && ::IsWindowVisible(held))
            {
                PumpFor(kPollMs);
                continue;
            }
            held = nullptr;
            Print("again", "");
            if (!StartClose(close))
                result = 2;
            continue;
        }
        bool boxOpen = false;
        for (HWND box : OpenBoxes(processId))
        {
            if (before.count(box))
                continue;
            boxOpen = true;
            if (seen.insert(box).second)
                Print("box", BoxText(box));
        }
        // Read after the boxes: the send returns once a question the close asked itself has been
        // answered, and the program marks a close it puts off before the send returns, until that
        // close has been refused (after its box) or the main window has gone.
        const bool answered = close.answered != 0;
        if (answered && !boxOpen && !::GetPropA(close.frame, kEndOnItsWayProperty))
        {
            held = static_cast<HWND>(::GetPropA(close.frame, kEndHeldByProperty));
            if (!::IsWindow(close.frame))
                result = 0;
            else if (!held)
                result = 1;
            else if (::IsWindow(held))
                Print("held", BoxText(held));
        }
        else
        {
            // A box just created and not yet read is looked at again at once: its text comes as it
            // opens.
            bool unread = false;
            for (HWND box : creations.boxes)
                unread = unread || (!seen.count(box) && ::IsWindow(box));
            PumpFor(unread && ::GetTickCount() - creations.lastTick < kNewBoxMs ? kNewBoxPollMs : kPollMs);
        }
    }
    g_creations = nullptr;
    if (hook)
        ::UnhookWinEvent(hook);
    return result;
}
