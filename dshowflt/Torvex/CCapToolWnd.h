// The finder control of the property page: a small child window from which the finder icon
// is dragged onto a window. While dragging, the window under the cursor is outlined and
// reported to the page (WM_FINDER_TRACK); the drop reports it as chosen (WM_FINDER_DROP).
// Esc cancels the drag.
#pragma once

#include <windows.h>
#include "ToolWindowProc.h"

class CCapToolWnd
{
public:
    CCapToolWnd();
    ~CCapToolWnd();
    CCapToolWnd(const CCapToolWnd&) = delete;
    CCapToolWnd& operator=(const CCapToolWnd&) = delete;

    // Makes the control (hidden) on the page, or returns the existing one.
    HWND Create(HWND hParent, POINT pos, SIZE size);
    void Destroy();
    void SetCaptureMode(BOOL bCapVisible) { m_bCapVisible = bCapVisible; }
    HWND GetHwnd() const { return m_hSrc; }

private:
    friend LRESULT CALLBACK ToolWindowProc<CCapToolWnd>(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    void OnPaint();
    void OnLButtonDown();
    void OnMouseMove();
    void OnLButtonUp();
    void OnToolKey(WPARAM vk, LPARAM info);
    void EndDrag();

    WNDCLASSA m_wcSrcWndCls;
    ATOM m_aSrcClass;
    HWND m_hParent;
    HWND m_hSrc;
    HBRUSH m_hBrush;
    HPEN m_hPen;
    HDC m_hDC;
    BOOL m_bCapVisible;
    BOOL m_bLeftButton;
    HWND m_hPrevWnd;
};
