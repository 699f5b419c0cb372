// A user-interface thread of the framework: its main window, its message pump and its idle work.
#pragma once

#include <windows.h>

#include "CCmdTarget.h"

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
    // The message loop. Ends with WM_QUIT and answers ExitInstance(); an exception that a
    // callback kept (see KfwCallbacks.h) ends the loop and is thrown again from here.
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

    // PreTranslateMessage of the windows from pMsg's window up to hWndStop (inclusive) or the
    // top-level window.
    static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);
};

// The framework thread object of the calling thread, or null.
CWinThread* AfxGetThread();
