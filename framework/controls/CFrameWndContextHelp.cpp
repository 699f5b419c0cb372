// Context-help mode of the frame: Shift+F1, then a click on the window whose help is wanted.
#include "CFrameWnd.h"

#include <windowsx.h>

#include "CWinApp.h"
#include "KfwCallbacks.h"
#include "KfwMessages.h"

void CFrameWnd::OnContextHelp()
{
    if (m_bHelpMode)
        return;
    m_bHelpMode = TRUE;
    ::SetCapture(m_hWnd);
    ::SetCursor(::LoadCursor(nullptr, IDC_HELP));
    DWORD context = 0;
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0))
    {
        if (msg.message == WM_LBUTTONDOWN || msg.message == WM_NCLBUTTONDOWN)
        {
            POINT point = {GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
            if (msg.message == WM_LBUTTONDOWN)
                ::ClientToScreen(msg.hwnd, &point); // a non-client click carries screen coordinates
            context = HelpContextAt(point);
            break;
        }
        if (msg.message == WM_RBUTTONDOWN || msg.message == WM_CANCELMODE ||
            (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE))
            break;
        // Other input belongs to the mode; everything else (paint, timers, posts) goes on.
        bool input = (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) ||
                     (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST);
        if (!input)
            ::DispatchMessageA(&msg);
        if (kfw::HasPendingException())
            break;
    }
    if (msg.message == WM_QUIT)
        ::PostQuitMessage(static_cast<int>(msg.wParam)); // the outer loop ends the program
    m_bHelpMode = FALSE;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    kfw::RethrowPendingException();
    CWinApp* app = AfxGetApp();
    if (context && app)
        app->WinHelpInternal(context);
}

DWORD CFrameWnd::HelpContextAt(POINT screenPoint) const
{
    // The deepest visible window of the frame under the point ...
    HWND hit = m_hWnd;
    for (;;)
    {
        POINT client = screenPoint;
        ::ScreenToClient(hit, &client);
        HWND child = ::ChildWindowFromPointEx(hit, client, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        if (!child || child == hit)
            break;
        hit = child;
    }
    // ... then from it up to the frame, the first window that knows a context.
    for (HWND window = hit; window; window = ::GetParent(window))
    {
        POINT client = screenPoint;
        ::ScreenToClient(window, &client);
        LRESULT context = ::SendMessageA(window, WM_HELPHITTEST, 0, MAKELPARAM(client.x, client.y));
        kfw::RethrowPendingException();
        if (context)
            return static_cast<DWORD>(context);
        if (window == m_hWnd)
            break;
    }
    return 0;
}
