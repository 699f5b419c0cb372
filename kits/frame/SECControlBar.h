// The docking pane: a control bar with a title band above its inside rectangle, where its child
// windows live. Commands reach its children first, its background is erased only around the
// inside rectangle (the children paint the rest), and its first child is fitted to the inside
// rectangle whenever the pane changes size.
#pragma once

#include "CControlBar.h"

class SECControlBar : public CControlBar
{
public:
    SECControlBar() = default;
    ~SECControlBar() override;

    virtual BOOL Create(CWnd* pParentWnd, LPCSTR lpszWindowName, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_LEFT,
                        DWORD dwExStyle = 0, UINT nID = 0);

    // The client area less the title band and the margins.
    void GetInsideRect(CRect& rect) const;
    // Called when the pane's size or docking changes: fits the first child to the inside rectangle.
    virtual void OnSizedOrDocked(int cx, int cy, BOOL bFloating, int flags);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CCmdTarget* pTarget, BOOL bDisableIfNoHandler) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, CMDHANDLERINFO* pHandlerInfo) override;

    // The pane's size when nothing else gives one.
    static const int kDefaultSize = 150;

protected:
    int TitleHeight() const;
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(HDC hDC);
    DECLARE_MESSAGE_MAP()
};
