// A window of the framework: an object attached to a system window whose messages go through
// the framework's window procedure to the object's message map.
//
// Two rules hold for every window and dialog of the framework:
// - no C++ exception ever unwinds through a system frame: the window procedure and every other
//   callback catch everything, end the modal loop they belong to, and the exception is thrown
//   again from the DoModal or message loop that called in (see KfwCallbacks.h);
// - a dialog created without a parent takes the main window's last active popup as its owner
//   (GetSafeOwner).
#pragma once

#include <windows.h>

#include "CCmdTarget.h"
#include "KfwTypes.h"
#include "CPoint.h"
#include "CRect.h"
#include "CString.h"

class CDataExchange;
class CFont;

// The framework's window procedure: every window of a CWnd is subclassed to it.
LRESULT CALLBACK KfwWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

class CWnd : public CCmdTarget
{
public:
    CWnd() = default;
    ~CWnd() override;

    HWND m_hWnd = nullptr;

    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The object attached to a window. FromHandle wraps a foreign window in a temporary object
    // that lives until the thread's next idle time; FromHandlePermanent answers only attached ones.
    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd);
    static void DeleteTempMap();

    BOOL Attach(HWND hWnd);
    // Leaves the window to itself: a subclassed window gets its own procedure back.
    HWND Detach();
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();

    // Window creation; an exception thrown while the window is created (WM_NCCREATE, WM_CREATE)
    // is thrown again from here.
    virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                        UINT nID, LPVOID lpParam = nullptr);
    virtual BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                          int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    virtual BOOL DestroyWindow();

    // Registers a window class of the framework's window procedure; a class already registered
    // by this module counts as success.
    static BOOL RegisterFrameworkClass(LPCSTR lpszClassName, UINT style = 0, HCURSOR cursor = nullptr,
                                       HBRUSH background = nullptr, HICON icon = nullptr);

    // Overridables.
    virtual BOOL PreCreateWindow(CREATESTRUCTA& cs);
    virtual void PreSubclassWindow();
    virtual void PostNcDestroy();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // A child's chance to handle the notification it sent its parent (reflection).
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual void DoDataExchange(CDataExchange* pDX);

    // The modal loop of a window created modeless: pumps the thread's messages until
    // EndModalLoop (or ContinueModal answers FALSE) or a callback keeps an exception; shows a
    // hidden window at the first idle time. Answers the result given to EndModalLoop.
    int RunModalLoop();
    virtual BOOL ContinueModal();
    virtual void EndModalLoop(int nResult);

    // Runs DoDataExchange: TRUE reads and validates the controls, FALSE fills them. FALSE when
    // a validation failed.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // The default handling of the message being handled.
    LRESULT Default();

    // Sends on the calling thread; an exception thrown by the handler is thrown again here.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE,
                                  BOOL bOnlyPerm = FALSE);

    // Texts.
    void SetWindowText(LPCSTR lpszString);
    int GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;
    void SetDlgItemText(int nID, LPCSTR lpszString);
    int GetDlgItemText(int nID, CString& rString) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);

    // Fonts.
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const;

    // Relations.
    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int nID);
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* pWndNewParent);
    CWnd* GetOwner() const;
    void SetOwner(CWnd* pOwnerWnd);
    CWnd* GetTopLevelParent() const;
    CWnd* GetLastActivePopup() const;
    CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    BOOL IsChild(const CWnd* pWnd) const;
    // The owner for a window or dialog without one: the top-level window of the given parent, or
    // else the main window's last active popup.
    static HWND GetSafeOwner_(HWND hParent);
    static CWnd* GetSafeOwner(CWnd* pParent = nullptr);
    static CWnd* GetFocus();
    CWnd* SetFocus();
    static CWnd* GetForegroundWindow();
    BOOL SetForegroundWindow();
    static CWnd* GetActiveWindow();
    CWnd* SetActiveWindow();

    // Style.
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);

    // Geometry.
    void GetWindowRect(LPRECT lpRect) const;
    void GetClientRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    // Converts a client rectangle to the window rectangle of this window's styles.
    virtual void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = 0);
    void CenterWindow(CWnd* pAlternateOwner = nullptr);

    // State.
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    BOOL BringWindowToTop();
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, HRGN hrgnUpdate = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);
    HDC GetDC();
    int ReleaseDC(HDC hDC);
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    BOOL SetMenu(HMENU hMenu);
    HMENU GetMenu() const;

protected:
    // The window procedure that the subclassed window had before.
    WNDPROC m_pfnSuper = nullptr;
    int m_nModalResult = -1;

    // Commands (ids 0x8000 to 0xEFFF) and their updates that a top-level window leaves alone go
    // on to its owner and then to the application.
    BOOL RouteCommandToOwnerAndApp(UINT nID, int nCode, void* pExtra, CMDHANDLERINFO* pHandlerInfo);

    bool m_bContinueModal = false;

    friend LRESULT CALLBACK KfwWndProc(HWND, UINT, WPARAM, LPARAM);
    friend LRESULT CALLBACK KfwCreateHookProc(int, WPARAM, LPARAM);

private:
    void AttachCreated(HWND hWnd);
    LRESULT DispatchToObject(UINT message, WPARAM wParam, LPARAM lParam);
    BOOL ReflectToChild(HWND hChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    BOOL DispatchMapEntry(UINT message, UINT code, UINT id, WPARAM wParam, LPARAM lParam, NMHDR* nmhdr,
                          LRESULT* pResult);
};
