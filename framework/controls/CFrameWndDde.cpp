// The frame's own answers to the shell's DDE conversation (application name, topic "system"):
// they keep the shell from waiting while the program cannot take the command (a modal dialog
// disables the frame). The program routes the conversation elsewhere while the frame is enabled.
#include "CFrameWnd.h"

#include <dde.h>

#include "CWinApp.h"

namespace {

const char kSystemTopic[] = "system";
const WORD kAck = 0x8000;
const WORD kBusy = 0x4000;

bool AtomNames(ATOM atom, LPCSTR name)
{
    char text[256] = "";
    return atom && ::GlobalGetAtomNameA(atom, text, sizeof text) > 0 && ::lstrcmpiA(text, name) == 0;
}

} // namespace

LRESULT CFrameWnd::OnDDEInitiate(WPARAM wParam, LPARAM lParam)
{
    CWinApp* app = AfxGetApp();
    HWND client = reinterpret_cast<HWND>(wParam);
    if (!app || client == m_hWnd || !AtomNames(LOWORD(lParam), app->GetAppName()) ||
        !AtomNames(HIWORD(lParam), kSystemTopic))
        return 0;
    // The server's atoms go to the client, which deletes them.
    ATOM application = ::GlobalAddAtomA(app->GetAppName());
    ATOM topic = ::GlobalAddAtomA(kSystemTopic);
    ::SendMessageA(client, WM_DDE_ACK, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(application, topic));
    return 0;
}

LRESULT CFrameWnd::OnDDEExecute(WPARAM wParam, LPARAM lParam)
{
    UINT_PTR unused = 0;
    UINT_PTR data = 0;
    if (!::UnpackDDElParam(WM_DDE_EXECUTE, lParam, &unused, &data))
        return 0;
    CString command;
    if (LPCSTR text = static_cast<LPCSTR>(::GlobalLock(reinterpret_cast<HGLOBAL>(data))))
    {
        command = text;
        ::GlobalUnlock(reinterpret_cast<HGLOBAL>(data));
    }
    // A disabled frame takes no command: the client hears that the server is busy.
    WORD status = kBusy;
    if (IsWindowEnabled())
    {
        CWinApp* app = AfxGetApp();
        status = app && app->OnDDECommand(command) ? kAck : 0;
    }
    ::PostMessageA(reinterpret_cast<HWND>(wParam), WM_DDE_ACK, reinterpret_cast<WPARAM>(m_hWnd),
                   ::ReuseDDElParam(lParam, WM_DDE_EXECUTE, WM_DDE_ACK, status, data));
    return 0;
}

LRESULT CFrameWnd::OnDDETerminate(WPARAM wParam, LPARAM)
{
    ::PostMessageA(reinterpret_cast<HWND>(wParam), WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(m_hWnd), 0);
    return 0;
}
