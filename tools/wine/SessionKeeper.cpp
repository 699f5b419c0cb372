// The session keeper: a program with one hidden window that lives as long as the test session.
// Wine's desktop process ends a few seconds after the last windowed program of the prefix has
// gone, and the next windowed program then starts it again: the desktop would then be that test
// program's child, carry its run's mark and be ended with it, which breaks every window of the
// session after it. With this window alive the desktop stays up between test programs. The window
// is never shown, so it takes no focus and no pixel of the screen the tests capture. The session's
// stop ends it with the wineserver.
//
// kova_session_keeper.exe [ready-file]: the file is made once the window exists, that is once the
// desktop runs for this program; the session's start waits for it.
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
    if (window == NULL || GetDesktopWindow() == NULL)
    {
        return 1;
    }
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv != NULL && argc > 1)
    {
        const HANDLE ready = CreateFileW(argv[1], GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
        if (ready == INVALID_HANDLE_VALUE)
        {
            return 1;
        }
        CloseHandle(ready);
    }
    LocalFree(argv);
    MSG msg;
    while (GetMessageW(&msg, NULL, 0, 0) > 0)
    {
        DispatchMessageW(&msg);
    }
    return 0;
}
