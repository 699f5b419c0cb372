#include "CFullScreenWindow.h"

#include <streams.h>

#include "OwnWindow.h"

namespace {

const wchar_t kClassName[] = L"VexoraPlayFullScreen";

// The input that is the caller's: mouse buttons and keys, system keys included (Alt+F4 must not
// close the window under the control).
bool IsCallersInput(UINT message)
{
    switch (message)
    {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

} // namespace

CFullScreenWindow::~CFullScreenWindow()
{
    Hide();
}

LRESULT CALLBACK CFullScreenWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsCallersInput(message))
    {
        const HWND drain = reinterpret_cast<HWND>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (drain != NULL)
        {
            PostMessageW(drain, message, wParam, lParam);
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HRESULT CFullScreenWindow::Show(HWND drain)
{
    if (m_window != NULL)
    {
        return S_OK;
    }
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = g_hInst;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.hCursor = LoadCursorW(NULL, MAKEINTRESOURCEW(32512));
    wc.lpszClassName = kClassName;
    if (RegisterClassW(&wc) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    {
        return HRESULT_FROM_WIN32(GetLastError());
    }
    m_window = CreateWindowExW(WS_EX_TOPMOST, kClassName, L"", WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                               GetSystemMetrics(SM_CYSCREEN), NULL, NULL, g_hInst, NULL);
    if (m_window == NULL)
    {
        return HRESULT_FROM_WIN32(GetLastError());
    }
    // The class keeps the system's procedure; this window alone forwards, until it is let go.
    SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(drain));
    SetWindowLongPtrW(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CFullScreenWindow::WindowProc));
    ShowWindow(m_window, SW_SHOW);
    return S_OK;
}

void CFullScreenWindow::Hide()
{
    LetGoOfOwnWindow(m_window, kClassName);
}
