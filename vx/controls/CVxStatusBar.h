// A status bar that paints itself double-buffered in its own background and text colours and
// font, with sunken (or popped-out) pane borders and its own size grip.
#pragma once

#include "CFont.h"
#include "CStatusBar.h"

class CVxStatusBar : public CStatusBar
{
public:
    // Takes ownership of pFont (null: the window's own font).
    CVxStatusBar(COLORREF crBackground, COLORREF crText, COLORREF crDisabledText, CFont* pFont = nullptr);
    ~CVxStatusBar() override;

    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID, BOOL bSizeGrip);
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = AFX_IDW_STATUS_BAR) override
    {
        return Create(pParentWnd, dwStyle, nID, TRUE);
    }
    void SetBkColor(COLORREF color) { m_crBackground = color; }
    void SetTextColor(COLORREF color) { m_crText = color; }

protected:
    COLORREF m_crBackground;
    COLORREF m_crText;
    COLORREF m_crDisabledText;
    CFont* m_pFont;
    BOOL m_bSizeGrip = TRUE;

    // FALSE when the pane has no rectangle.
    BOOL DrawPaneBorder(HDC dc, int nIndex);
    BOOL DrawPaneContent(HDC dc, int nIndex);
    void DrawSizeGrip(HDC dc);

    void OnPaint();
    BOOL OnEraseBkgnd(HDC hDC);
    DECLARE_MESSAGE_MAP()
};
