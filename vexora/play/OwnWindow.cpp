#include "OwnWindow.h"

#include <streams.h>

void LetGoOfOwnWindow(HWND& window, const wchar_t* className)
{
    if (window == NULL)
    {
        return;
    }
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcW));
    // Only the creating thread can destroy the window; from another one it is closed.
    if (!DestroyWindow(window))
    {
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    window = NULL;
    UnregisterClassW(className, g_hInst);
}
