// A bar docked along one edge of its parent (a frame or a dialog): tool bars and status bars.
// The bar keeps the framework's bar style (CBRS_*) beside its window style, takes its borders
// from that style in the non-client area, and updates its items' command states at idle time
// from its owner (or its parent frame).
#pragma once

#include "CSize.h"
#include "CWnd.h"
#include "ControlBarStyles.h"

class CDC;
class CFrameWnd;

class CControlBar : public CWnd
{
public:
    CControlBar() = default;
    ~CControlBar() override;

    DWORD GetBarStyle() const { return m_dwStyle; }
    virtual void SetBarStyle(DWORD dwStyle);
    // Torn off its frame: a docking frame has put it into a floating window of its own.
    BOOL IsFloating() const;
    // The sides (CBRS_ALIGN_*) a docking frame may dock the bar on; 0 for none.
    void EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY; }
    DWORD GetDockStyle() const { return m_dwDockStyle; }
    BOOL IsHorizontal() const { return (m_dwStyle & CBRS_ORIENT_HORZ) != 0 || !(m_dwStyle & CBRS_ORIENT_VERT); }
    CFrameWnd* GetParentFrame() const;

    // The size the bar wants along its frame's edge (stretched to the full length or not).
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // Shrinks rect by the borders (and margins) of the bar.
    virtual void CalcInsideRect(CRect& rect, BOOL bHorz) const;
    virtual void DrawBorders(CDC* pDC, CRect& rect);
    virtual void DrawGripper(CDC* pDC, const CRect& rect);
    // Updates the items' command states from pTarget.
    virtual void OnUpdateCmdUI(CCmdTarget* pTarget, BOOL bDisableIfNoHandler) = 0;

    // Border widths of the bar's own margins.
    int m_cxLeftBorder = 6;
    int m_cxRightBorder = 0;
    int m_cyTopBorder = 2;
    int m_cyBottomBorder = 2;

protected:
    DWORD m_dwStyle = 0;
    DWORD m_dwDockStyle = 0;

    // Splits a create style into the bar style (kept) and the window style (returned).
    DWORD SplitStyle(DWORD dwStyle);
    // Takes the 2-pixel border lines that the bar style asks for off rect's sides.
    static void DeflateByBorders(CRect& rect, DWORD style);

    int OnCreate(LPCREATESTRUCTA lpcs);
    void OnDestroy();
    LRESULT OnNcCalcSize(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcPaint(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CFrameWnd* m_pDockSite = nullptr;
};
