#include "CFullScreenWindow.h"

#include <streams.h>

namespace {

const wchar_t kClassName[] = L"VexoraPlayFullScreen";

} // namespace

CFullScreenWindow::~CFullScreenWindow()
{
    Hide();
}

HRESULT CFullScreenWindow::Show()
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
    m_window = CreateWindowExW(WS_EX_TOPMOST, kClassName, L"", WS_POPUP | WS_VISIBLE, 0, 0,
                               GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), NULL, NULL, g_hInst, NULL);
    return m_window != NULL ? S_OK : HRESULT_FROM_WIN32(GetLastError());
}

void CFullScreenWindow::Hide()
{
    if (m_window == NULL)
    {
        return;
    }
    // Only the creating thread can destroy the window; from another one it is closed.
    if (!DestroyWindow(m_window))
    {
        PostMessageW(m_window, WM_CLOSE, 0, 0);
    }
    m_window = NULL;
    UnregisterClassW(kClassName, g_hInst);
}
