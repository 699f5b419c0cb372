// The session keeper: a program with one hidden window that lives as long as the test session.
// Wine's desktop process ends a few seconds after the last windowed program of the prefix has
// gone, and the next windowed program then waits 10-20 s for it to start again; with this window
// alive the desktop stays up between test programs. The window is never shown, so it takes no
// focus and no pixel of the screen the tests capture. The session's stop ends it with the
// wineserver.
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = instance;
    wc.lpszClassName = L"KovaSessionKeeper";
    if (RegisterClassW(&wc) == 0)
    {
        return 1;
    }
    // A top-level window (a message-only one does not count as a windowed program).
    const HWND window = CreateWindowExW(0, wc.lpszClassName, L"Kova session keeper", WS_OVERLAPPED, 0, 0, 1, 1, NULL,
                                        NULL, instance, NULL);
    if (window == NULL)
    {
        return 1;
    }
    MSG msg;
    while (GetMessageW(&msg, NULL, 0, 0) > 0)
    {
        DispatchMessageW(&msg);
    }
    return 0;
}
