// A top-level frame window with a menu, control bars along its edges and a pane window
// (id AFX_IDW_PANE_FIRST) that fills what the bars leave. Its popups' command states are asked
// of the frame's command route when they open; owner-drawn menu items are drawn and measured
// by the menu objects attached to their menus. The frame shows the prompts of menu items and
// bar buttons in the status bar's first pane and their tool tips, drops a command whose update
// handler disables it, runs context-help mode (Shift+F1) and answers the shell's DDE
// conversation itself while it is disabled.
#pragma once

#include <vector>

#include "CCreateContext.h"
#include "CWnd.h"
#include "ControlBarStyles.h"

class CControlBar;
class CMenu;

// The frame's title gets the document's name (kept for the program's styles; no documents here).
#define FWS_ADDTOTITLE 0x00008000u

class CFrameWnd : public CWnd
{
public:
    CFrameWnd() = default;
    ~CFrameWnd() override;

    // Disable menu items that have no command handler.
    BOOL m_bAutoMenuEnable = TRUE;

    // A frame of the framework's frame class; nIDMenu 0 for none.
    virtual BOOL Create(LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd = nullptr,
                        UINT nIDMenu = 0, DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
    // A frame from one resource id: its title (the string's text before any '\n'), menu,
    // accelerators and icon; the client view of pContext's class.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    // The frame's help id (the resource it was loaded from): HID_BASE_RESOURCE + it in
    // context-help mode.
    UINT m_nIDHelp = 0;
    HACCEL m_hAccelTable = nullptr;

    // The status bar (id AFX_IDW_STATUS_BAR), whose first pane shows the prompts.
    CWnd* GetMessageBar() const;
    // Shows a text, or the prompt of a command (its string's text before '\n'), in the message
    // pane; AFX_IDS_IDLEMESSAGE shows the idle text.
    void SetMessageText(LPCSTR lpszText);
    void SetMessageText(UINT nID);
    // Context-help mode: the next click asks the window under it for its help context
    // (WM_HELPHITTEST) and shows that help; Esc or a right click leaves the mode.
    void OnContextHelp();
    BOOL IsInContextHelpMode() const { return m_bHelpMode; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Lays the visible bars out along the edges in the order they were created, then the pane.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    // Asks for a layout at the next idle time (several changes, one layout).
    void DelayRecalcLayout() { m_bLayoutPending = TRUE; }
    void AddControlBar(CControlBar* pBar);
    virtual void RemoveControlBar(CControlBar* pBar);
    CControlBar* GetControlBar(UINT nID) const;
    const std::vector<CControlBar*>& GetControlBars() const { return m_bars; }
    // Shows or hides the bar and lays the frame out, now or (bDelay) at idle time.
    virtual void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay = FALSE);

    // What the bars leave of the client area after the last layout.
    CRect GetPaneRect() const { return m_rectPane; }
    // The menu of the frame's current menu loop (the menu bar or the tracked popup); null outside one.
    HMENU GetTrackingMenu() const { return m_hMenuTracking; }
    // Whether an in-place active document object owns the frame's menus (never here).
    virtual BOOL HasInPlaceActiveItem() const { return FALSE; }

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, CMDHANDLERINFO* pHandlerInfo) override;

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Creates the client view when pContext names its class.
    virtual BOOL OnCreateClient(LPCREATESTRUCTA lpcs, CCreateContext* pContext);
    // The view of the context's class as a visible child with id nID; null on failure.
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    // The help context of the window under a screen point, asked from it up to the frame.
    DWORD HelpContextAt(POINT screenPoint) const;
    BOOL m_bHelpMode = FALSE;
    BOOL m_bLayoutPending = FALSE;

    // Places the visible bars along the edges of area, taking each one's room off it.
    virtual void LayoutBars(CRect& area);
    // Puts one bar at the edge of area its alignment names and takes its room off area.
    static void PlaceBarAtEdge(CControlBar* pBar, CRect& area);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

    std::vector<CControlBar*> m_bars;
    CRect m_rectPane;
    HMENU m_hMenuTracking = nullptr;
    HMENU m_hMenuDefault = nullptr;

    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnInitMenu(WPARAM wParam, LPARAM lParam);
    LRESULT OnInitMenuPopup(WPARAM wParam, LPARAM lParam);
    LRESULT OnExitMenuLoop(WPARAM wParam, LPARAM lParam);
    LRESULT OnDrawItem(WPARAM wParam, LPARAM lParam);
    LRESULT OnMeasureItem(WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    int OnCreate(LPCREATESTRUCTA lpcs);
    LRESULT OnMenuSelect(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
    void OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    void OnHotItemChange(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    LRESULT OnDDEInitiate(WPARAM wParam, LPARAM lParam);
    LRESULT OnDDEExecute(WPARAM wParam, LPARAM lParam);
    LRESULT OnDDETerminate(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
