// A tool bar (the common "ToolbarWindow32" control) as a control bar: buttons and images from a
// tool-bar resource (type 241: version 1, image width, image height, count, then the command
// ids, 0 for a separator) and the bitmap resource of the same id; button styles in the
// framework's TBBS_* form; command states updated through CCmdUI.
#pragma once

#include <vector>

#include "CControlBar.h"
#include "CImageList.h"

#define RT_TOOLBAR_RESOURCE MAKEINTRESOURCEA(241)

class CToolBar : public CControlBar
{
public:
    CToolBar() = default;
    ~CToolBar() override;

    // dwCtrlStyle: TBSTYLE_* of the control; dwStyle: window style plus CBRS_* bar style.
    virtual BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                          DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect rcBorders = CRect(0, 0, 0, 0),
                          UINT nID = AFX_IDW_TOOLBAR);
    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);

    // Buttons and images from the resources of that id; FALSE when either is missing.
    BOOL LoadToolBar(UINT nIDResource);
    BOOL LoadBitmap(UINT nIDResource);
    // Buttons from command ids (0 a separator); the images are taken in button order.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
    void SetSizes(SIZE sizeButton, SIZE sizeImage);

    int GetCount() const;
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CCmdTarget* pTarget, BOOL bDisableIfNoHandler) override;

protected:
    CSize m_sizeButton = CSize(23, 22);
    CSize m_sizeImage = CSize(16, 15);
    CImageList m_images;

    // The button at nIndex, with the enabled state turned into the framework's disabled bit.
    void GetButton(int nIndex, TBBUTTON* pButton) const;
    void SetButton(int nIndex, TBBUTTON* pButton);

    // Context help: the command of the button under the point (HID_BASE_COMMAND + it).
    LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
