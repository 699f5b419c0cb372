// A top-level frame window with a menu, control bars along its edges and a pane window
// (id AFX_IDW_PANE_FIRST) that fills what the bars leave. Its popups' command states are asked
// of the frame's command route when they open; owner-drawn menu items are drawn and measured
// by the menu objects attached to their menus.
#pragma once

#include <vector>

#include "CWnd.h"

class CControlBar;
class CMenu;

class CFrameWnd : public CWnd
{
public:
    CFrameWnd() = default;
    ~CFrameWnd() override;

    // Disable menu items that have no command handler.
    BOOL m_bAutoMenuEnable = TRUE;

    // A frame of the framework's frame class; nIDMenu 0 for none.
    virtual BOOL Create(LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd = nullptr,
                        UINT nIDMenu = 0, DWORD dwExStyle = 0);

    // Lays the visible bars out along the edges in the order they were created, then the pane.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    void AddControlBar(CControlBar* pBar);
    void RemoveControlBar(CControlBar* pBar);
    CControlBar* GetControlBar(UINT nID) const;
    const std::vector<CControlBar*>& GetControlBars() const { return m_bars; }
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay = FALSE);

    // What the bars leave of the client area after the last layout.
    CRect GetPaneRect() const { return m_rectPane; }
    // The menu of the frame's current menu loop (the menu bar or the tracked popup); null outside one.
    HMENU GetTrackingMenu() const { return m_hMenuTracking; }
    // Whether an in-place active document object owns the frame's menus (never here).
    virtual BOOL HasInPlaceActiveItem() const { return FALSE; }

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, CMDHANDLERINFO* pHandlerInfo) override;

protected:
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
    DECLARE_MESSAGE_MAP()
};
