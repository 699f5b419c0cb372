// The program Keldra.exe started by a test as a user would start it, and the windows and boxes of
// that process as the test sees them from outside.
#pragma once

#include <windows.h>

#include <string>

class ProgramHold;

class KeldraProcess
{
public:
    // Starts the program with the arguments; with `attended` its error boxes wait for an answer
    // instead of answering themselves.
    explicit KeldraProcess(const std::string& arguments = std::string(), bool attended = false);
    // Ends a program that is still running.
    ~KeldraProcess();
    KeldraProcess(const KeldraProcess&) = delete;
    KeldraProcess& operator=(const KeldraProcess&) = delete;

    bool Started() const { return m_process.hProcess != nullptr; }
    DWORD Id() const { return m_process.dwProcessId; }
    // The exit code once the program has ended within the time; STILL_ACTIVE when it has not.
    DWORD WaitForExit(DWORD timeoutMs) const;
    bool Running() const;
    // Ends the program's message loop as a closed main window would.
    void Quit() const;
    // The program's main window, or null.
    HWND MainFrame() const { return FindWindowOfClass("KeldraMainFrame"); }
    // Closes the main window as its close box does.
    void Close() const;
    // Waits until the program takes input, its start-up done.
    bool WaitForInputIdle(DWORD timeoutMs) const;
    // The end of the user's session as the system brings it (log-off, shutdown): every top-level
    // window of the process is asked whether the session may end, then told whether it ends, and
    // when they all agreed the process is ended once they have answered, as the system ends it.
    // Answers whether they agreed. A question the program asks meanwhile waits for its answer
    // (each window's within the time), which a test gives from another thread.
    bool EndSession(DWORD timeoutMs) const;
    // The same end told at once: while the hold keeps the program still, every top-level window
    // is asked and then told that the session ends, so that its main thread takes no other message
    // in between (as when the system tells the end the moment the last answer came); the hold is
    // let go, and the process is ended as soon as all have answered. Answers whether they all
    // agreed.
    bool EndSessionAtOnce(ProgramHold& hold, DWORD timeoutMs) const;

    // A visible dialog of the process (a message box), waited for; null when none came.
    HWND WaitForDialog(DWORD timeoutMs) const;
    // The class and text of every top-level window of the process, for a failure's message.
    std::string DescribeWindows() const;
    // A visible top-level window of the process with the class, or null.
    HWND FindWindowOfClass(const char* className) const;
    // The text of a pane of one of the process's status bars, read through the process's own
    // memory (the status bar's messages carry pointers that are not carried across processes).
    std::string StatusPaneText(HWND statusBar, int pane) const;

    // The thread that runs the program's message loop and its windows.
    HANDLE MainThread() const { return m_process.hThread; }

private:
    PROCESS_INFORMATION m_process = {};
};

// The program's main thread held still while the holder lives: what a test posts or sends to the
// program's windows meanwhile waits for it, and the program takes it before its next step.
class ProgramHold
{
public:
    explicit ProgramHold(const KeldraProcess& program);
    ~ProgramHold();
    ProgramHold(const ProgramHold&) = delete;
    ProgramHold& operator=(const ProgramHold&) = delete;

    bool Held() const { return m_held; }
    // Lets the program run on before the holder goes.
    void Release();

private:
    HANDLE m_thread;
    bool m_held;
};

// The text of a dialog's control.
std::string ControlText(HWND dialog, int id);
// The file name box of another process's file dialog, or null.
HWND FileNameBox(HWND fileDialog);
// Presses a button of another process's dialog.
void PressButton(HWND dialog, int id);
// Ticks a check box of another process's dialog, telling the dialog as a click would.
void TickCheckBox(HWND dialog, int id);
