// A user-interface thread of the framework: its main window, its message pump and its idle work.
#pragma once

#include <windows.h>

#include <exception>

#include "CCmdTarget.h"
#include "CString.h"

class CWnd;

class CWinThread : public CCmdTarget
{
public:
    CWinThread();
    ~CWinThread() override;

    CWnd* m_pMainWnd = nullptr;
    MSG m_msgCur = {};

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // The message loop. Ends with WM_QUIT and answers ExitInstance(). An exception that escapes
    // a handler or window procedure (kept by the callback, see KfwCallbacks.h) is reported with
    // ReportLoopException() and the loop goes on, so the user keeps the program and its work.
    virtual int Run();
    // Takes and dispatches one message; FALSE on WM_QUIT.
    virtual BOOL PumpMessage();
    // Gives the windows from the message's window up to its top-level window, then the main
    // window, the chance to translate the message. TRUE when one took it.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Idle work: count 0 updates the command states of the main window and its descendants;
    // count 1 frees temporary window objects. TRUE while more idle work is wanted.
    virtual BOOL OnIdle(LONG lCount);
    virtual CWnd* GetMainWnd();

    // Shows the application's error box with the exception's text.
    virtual void ReportLoopException(const std::exception_ptr& error);
    // The text the user sees for an exception: a framework exception's error message, a
    // standard exception's what(), the out-of-memory text for an exhausted memory. Framework
    // exceptions (thrown as pointers) are deleted here.
    static CString DescribeException(const std::exception_ptr& error);

    // PreTranslateMessage of the windows from pMsg's window up to hWndStop (inclusive) or the
    // top-level window.
    static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);
};

// The framework thread object of the calling thread, or null.
CWinThread* AfxGetThread();
