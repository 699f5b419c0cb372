/*
 * Registers the class, creates the window and then sends it to the bottom without moving, sizing
 * or activating it.
 */
#include "VxHiddenWindow.h"

BOOL CreateHiddenWindow(CWnd& window, LPCSTR className)
{
    CWnd::RegisterFrameworkClass(className); // a class registered before serves as well
    if (!window.CreateEx(WS_EX_APPWINDOW, className, nullptr, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr))
        return FALSE;
    window.SetWindowPos(CWnd::FromHandle(HWND_BOTTOM), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}
