#include "KeldraProcess.h"

#include <commctrl.h>

#include <cstring>
#include <utility>
#include <vector>

#include "ProcessWindows.h"
#include "ShellTestSupport.h"
#include "StatusPaneText.h"
#include "WaitUntil.h"
#include "WinePath.h"

KeldraProcess::KeldraProcess(const std::string& arguments, bool attended)
{
    const std::string program = WinePath(KELDRA_EXE_PATH);
    std::string line = "\"" + program + "\"" + (arguments.empty() ? "" : " " + arguments);
    ::SetEnvironmentVariableA("KOVA_UNATTENDED", attended ? "0" : "1");
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    if (!::CreateProcessA(program.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &m_process))
        m_process = {};
    ::SetEnvironmentVariableA("KOVA_UNATTENDED", "1");
}

KeldraProcess::~KeldraProcess()
{
    if (m_process.hProcess == nullptr)
        return;
    if (Running())
    {
        if (MainFrame() != nullptr)
            Close();
        else
            Quit();
        if (WaitForExit(20000) == STILL_ACTIVE)
            ::TerminateProcess(m_process.hProcess, 1);
        ::WaitForSingleObject(m_process.hProcess, 20000);
    }
    ::CloseHandle(m_process.hThread);
    ::CloseHandle(m_process.hProcess);
}

DWORD KeldraProcess::WaitForExit(DWORD timeoutMs) const
{
    if (::WaitForSingleObject(m_process.hProcess, timeoutMs) != WAIT_OBJECT_0)
        return STILL_ACTIVE;
    DWORD code = STILL_ACTIVE;
    ::GetExitCodeProcess(m_process.hProcess, &code);
    return code;
}

bool KeldraProcess::Running() const
{
    return m_process.hProcess != nullptr && ::WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT;
}

void KeldraProcess::Close() const
{
    ::PostMessageA(MainFrame(), WM_CLOSE, 0, 0);
}

void KeldraProcess::Quit() const
{
    ::PostThreadMessageA(m_process.dwThreadId, WM_QUIT, 0, 0);
}

bool KeldraProcess::WaitForInputIdle(DWORD timeoutMs) const
{
    return ::WaitForInputIdle(m_process.hProcess, timeoutMs) == 0;
}

namespace {

struct ProcessTopWindows
{
    DWORD processId;
    std::vector<HWND> windows;
};

BOOL CALLBACK CollectProcessWindow(HWND window, LPARAM parameter)
{
    ProcessTopWindows* found = reinterpret_cast<ProcessTopWindows*>(parameter);
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    if (processId == found->processId)
        found->windows.push_back(window);
    return TRUE;
}

} // namespace

bool KeldraProcess::EndSession(DWORD timeoutMs) const
{
    ProcessTopWindows top = {m_process.dwProcessId, {}};
    ::EnumWindows(CollectProcessWindow, reinterpret_cast<LPARAM>(&top));
    bool agreed = !top.windows.empty();
    for (HWND window : top.windows)
    {
        DWORD_PTR answer = 0;
        const bool answered = ::SendMessageTimeoutA(window, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, timeoutMs, &answer);
        // A window gone meanwhile has nothing to say.
        if ((!answered && ::IsWindow(window)) || (answered && !answer))
            agreed = false;
    }
    for (HWND window : top.windows)
    {
        DWORD_PTR answer = 0;
        ::SendMessageTimeoutA(window, WM_ENDSESSION, agreed, 0, SMTO_NORMAL, timeoutMs, &answer);
    }
    if (agreed)
        ::TerminateProcess(m_process.hProcess, 1);
    return agreed;
}

namespace {

// The answers of the windows to the messages of an end of the session still to come, and whether
// every window agreed to the end.
struct SessionAnswers
{
    int pending = 0;
    bool agreed = true;
};

void CALLBACK NoteSessionAnswer(HWND, UINT message, ULONG_PTR data, LRESULT result)
{
    SessionAnswers* answers = reinterpret_cast<SessionAnswers*>(data);
    --answers->pending;
    if (message == WM_QUERYENDSESSION && !result)
        answers->agreed = false;
}

} // namespace

bool KeldraProcess::EndSessionAtOnce(ProgramHold& hold, DWORD timeoutMs) const
{
    ProcessTopWindows top = {m_process.dwProcessId, {}};
    ::EnumWindows(CollectProcessWindow, reinterpret_cast<LPARAM>(&top));
    // Where the answers are noted outlives a window that never answers.
    static SessionAnswers answers;
    answers = SessionAnswers();
    answers.agreed = hold.Held() && !top.windows.empty();
    for (const auto& message : {std::make_pair(WM_QUERYENDSESSION, FALSE), std::make_pair(WM_ENDSESSION, TRUE)})
    {
        for (HWND window : top.windows)
        {
            if (::SendMessageCallbackA(window, message.first, message.second, 0, NoteSessionAnswer,
                                       reinterpret_cast<ULONG_PTR>(&answers)))
                ++answers.pending;
            else if (::IsWindow(window))
                answers.agreed = false;
        }
    }
    hold.Release();
    // The answers come to this thread's queue.
    const bool answered = WaitUntil([&] { return answers.pending == 0; }, timeoutMs, true);
    ::TerminateProcess(m_process.hProcess, 1);
    return answered && answers.agreed;
}

ProgramHold::ProgramHold(const KeldraProcess& program)
    : m_thread(program.MainThread()), m_held(::SuspendThread(m_thread) != static_cast<DWORD>(-1))
{
}

ProgramHold::~ProgramHold()
{
    Release();
}

void ProgramHold::Release()
{
    if (m_held)
        ::ResumeThread(m_thread);
    m_held = false;
}

HWND KeldraProcess::WaitForDialog(DWORD timeoutMs) const
{
    HWND dialog = nullptr;
    WaitUntil([&] { return (dialog = FindWindowOfClass("#32770")) != nullptr || !Running(); }, timeoutMs);
    return dialog;
}

HWND KeldraProcess::FindWindowOfClass(const char* className) const
{
    return FindProcessWindow(m_process.dwProcessId, className);
}

namespace {

BOOL CALLBACK FindFileNameBox(HWND child, LPARAM parameter)
{
    char name[16] = "";
    ::GetClassNameA(child, name, sizeof name);
    const int id = ::GetDlgCtrlID(child);
    if (std::strcmp(name, "Edit") != 0 || (id != kFileNameCombo && id != kFileNameEdit))
        return TRUE;
    *reinterpret_cast<HWND*>(parameter) = child;
    return FALSE;
}

} // namespace

HWND FileNameBox(HWND fileDialog)
{
    HWND box = nullptr;
    ::EnumChildWindows(fileDialog, FindFileNameBox, reinterpret_cast<LPARAM>(&box));
    return box;
}

std::string KeldraProcess::StatusPaneText(HWND statusBar, int pane) const
{
    std::string text;
    RemoteStatusPaneText(m_process.hProcess, statusBar, pane, text);
    return text;
}

std::string ControlText(HWND dialog, int id)
{
    std::vector<char> text(4096);
    ::GetDlgItemTextA(dialog, id, text.data(), static_cast<int>(text.size()));
    return text.data();
}

void PressButton(HWND dialog, int id)
{
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

void TickCheckBox(HWND dialog, int id)
{
    HWND check = ::GetDlgItem(dialog, id);
    ::SendMessageA(check, BM_SETCHECK, BST_CHECKED, 0);
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(check));
}

std::string KeldraProcess::DescribeWindows() const
{
    return DescribeProcessWindows(m_process.dwProcessId);
}
