// The framework's help command and F1 in dialogs: both ask the windows for their help context.
#include "CWinApp.h"

#include "KfwCallbacks.h"
#include "KfwMessages.h"

namespace {

// The first help context answered by the window, then its parents and owners.
DWORD HelpContextFrom(HWND window)
{
    while (window)
    {
        LRESULT context = ::SendMessageA(window, WM_COMMANDHELP, 0, 0);
        kfw::RethrowPendingException();
        if (context)
            return static_cast<DWORD>(context);
        window = (::GetWindowLongA(window, GWL_STYLE) & WS_CHILD) ? ::GetParent(window) : ::GetWindow(window, GW_OWNER);
    }
    return 0;
}

} // namespace

void CWinApp::OnHelp()
{
    HWND start = ::GetFocus();
    if (!start)
        start = ::GetActiveWindow();
    DWORD context = HelpContextFrom(start);
    if (context)
        WinHelpInternal(context);
}

BOOL CWinApp::OffersHelp()
{
    CMDHANDLERINFO handler = {};
    return OnCmdMsg(ID_HELP, static_cast<int>(CN_COMMAND), nullptr, &handler);
}

BOOL CWinApp::OnWindowHelp(HWND hWnd)
{
    if (!OffersHelp())
        return FALSE;
    DWORD context = HelpContextFrom(hWnd);
    if (!context)
        return FALSE;
    WinHelpInternal(context, HELP_WM_HELP);
    return TRUE;
}
