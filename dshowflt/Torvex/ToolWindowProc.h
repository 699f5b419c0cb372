// The window procedure of the selection tools' windows. The tool object comes in as the creation
// parameter and rides in the window's first extra slot from WM_NCCREATE on; its OnMessage answers
// everything after that. No C++ exception leaves the procedure.
#pragma once

#include <windows.h>

template <class TTool>
LRESULT CALLBACK ToolWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    try
    {
        if (uMsg == WM_NCCREATE)
        {
            const CREATESTRUCTA* pcs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            SetWindowLongPtrA(hWnd, 0, reinterpret_cast<LONG_PTR>(pcs->lpCreateParams));
        }
        TTool* pTool = reinterpret_cast<TTool*>(GetWindowLongPtrA(hWnd, 0));
        if (pTool != NULL)
            return pTool->OnMessage(hWnd, uMsg, wParam, lParam);
    }
    catch (...)
    {
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}
