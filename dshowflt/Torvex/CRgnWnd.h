// The region tool: a full-screen top-most window over a snapshot of the screen in which the
// user drags a rectangle, with cross lines, position and size labels and a zoom window. The
// chosen rectangle goes to the client's RegionDataProc; Esc cancels.
#pragma once

#include <windows.h>

#include "TorvexE.h"
#include "ToolWindowProc.h"

struct _tagREGIONINFO
{
    BOOL bShowPanWindow;
    BOOL bShowCrossLines;
    BOOL bShowXYPosInfo;
    BOOL bShowWHInfo;
};

class CRgnWnd
{
public:
    CRgnWnd();
    ~CRgnWnd();
    CRgnWnd(const CRgnWnd&) = delete;
    CRgnWnd& operator=(const CRgnWnd&) = delete;

    // Registers the class, makes the (hidden) window and its zoom dialog; NULL on failure.
    HWND Create(const _tagREGIONINFO* pRgnInfo, ITorvexUserCallback* pCallbackObject, BYTE* pUserData);
    // Destroys the zoom dialog and the window and unregisters the class.
    void Destroy();
    // Closes a running tool from any thread (the tool's thread destroys it).
    void Cancel();
    HWND GetHwnd() const { return m_hSrc; }
    RECT GetRect() const { return m_rcWnd; }

private:
    friend LRESULT CALLBACK ToolWindowProc<CRgnWnd>(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    static INT_PTR CALLBACK ZoomDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    void OnCreate();
    void OnMouseMove();
    void OnLButtonDown();
    void OnLButtonUp();
    void OnDestroy();
    void OnToolKey(WPARAM vk, LPARAM info);

    HDC ScreenDC() const;
    void Restore(const RECT& rc);
    void DrawCrossLines(POINT pt);
    RECT OrderedRect() const;
    RECT PosLabelBox(POINT pt) const;
    RECT SizeLabelBox(POINT pt) const;
    void DrawLabel(const RECT& box, const char* pszText);
    void DrawPosLabel();
    void DrawSizeLabel();
    void RemoveLabels();
    void DrawRegionRect();
    void UpdateZoom();
    void MoveZoomIfNeeded();
    void SetZoomLabel(int id, const char* fmt, LONG value);

    float m_fZoomFactor;
    RECT m_rcWnd;
    _tagREGIONINFO m_RgnInfo;
    const _tagREGIONINFO* m_pRgnInfo;
    BYTE* m_pUserData;
    ITorvexUserCallback* m_pCallbackObject;
    WNDCLASSA m_wcSrcWndCls;
    ATOM m_aSrcClass;
    HWND m_hSrc;
    HWND m_hInfoDlg;
    BOOL m_bFirstClick;
    POINT m_ptMousePos;
    POINT m_ptStartPos;
    POINT m_ptEndPos;
    HBITMAP m_hBitmap;
    HBITMAP m_hOldBitmap;
    int m_nCXScreen;
    int m_nCYScreen;
    HDC m_hMemDC;
    BOOL m_bLeftButton;
    RECT m_rcLastRegion;
    BOOL m_bCursorHidden;
};
