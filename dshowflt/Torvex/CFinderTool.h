// The window finder: an invisible top-most window holding the mouse, which outlines the
// window under the cursor and picks it with a click. Each window passed over is reported to
// the client's WindowDataProc as an update, the click as selected, Esc as cancelled.
#pragma once

#include <windows.h>

#include "TorvexE.h"
#include "ToolWindowProc.h"

class CFinderTool
{
public:
    CFinderTool();
    ~CFinderTool();
    CFinderTool(const CFinderTool&) = delete;
    CFinderTool& operator=(const CFinderTool&) = delete;

    // Makes the finder (or returns the running one); NULL on failure.
    HWND Create(ITorvexUserCallback* pCallbackObject, BYTE* pUserData, BOOL bVisibleArea);
    // Asks the finder to close (WM_CLOSE).
    void Close();
    void Destroy();
    HWND GetHwnd() const { return m_hSrc; }
    // The last reported window and its status.
    HWND GetWindow(WindowSelectStatusConstants* pStatus) const;

private:
    friend LRESULT CALLBACK ToolWindowProc<CFinderTool>(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    void OnCreate();
    void OnMouseMove();
    void OnLButtonDown();
    void OnDestroy();
    void OnToolKey(WPARAM vk, LPARAM info);
    void Report(HWND hWnd, WindowSelectStatusConstants status);
    void AttachInputTo(HWND hWnd);

    WNDCLASSA m_wcSrcWndCls;
    ATOM m_aSrcClass;
    HWND m_hSrc;
    WindowSelectStatusConstants m_WndStatus;
    HWND m_hWindowWnd;
    BYTE* m_pUserData;
    ITorvexUserCallback* m_pCallbackObject;
    HBRUSH m_hBrush;
    HPEN m_hPen;
    HGDIOBJ m_hOldPen;
    HDC m_hDC;
    int m_nROP2;
    BOOL m_bVisibleArea;
    HWND m_hPrevWnd;
    int m_nCXScreen;
    int m_nCYScreen;
    DWORD m_dwCurrentThread;
    DWORD m_dwAttachedThread;
    BOOL m_bFirstMove;
};
