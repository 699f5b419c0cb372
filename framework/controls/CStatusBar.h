// A status bar (the common "msctls_statusbar32" control) as a control bar: panes made from
// indicator ids (each pane's text the string resource of its id), pane styles (SBPS_*), widths
// and texts, and the indicators' command states updated through CCmdUI.
#pragma once

#include <vector>

#include "CControlBar.h"
#include "CString.h"

class CStatusBar : public CControlBar
{
public:
    CStatusBar() = default;
    ~CStatusBar() override;

    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                        UINT nID = AFX_IDW_STATUS_BAR);

    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    UINT GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);
    CString GetPaneText(int nIndex) const;
    BOOL SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate = TRUE);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CCmdTarget* pTarget, BOOL bDisableIfNoHandler) override;

protected:
    struct Pane
    {
        UINT id;
        UINT style;
        int cxText;
        CString text;
    };
    std::vector<Pane> m_panes;

    // Gives the control the panes' right edges (a stretching pane takes the room left) and texts.
    void UpdateAllPanes(BOOL bUpdateRects, BOOL bUpdateText);
    int TextWidth(LPCSTR text) const;

    void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};
