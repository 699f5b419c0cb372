// The worklist pane's contents: the thumbnail list above a thin etched line and the pane's own
// flat tool bar at the bottom. Commands go to the list first, then the pane's normal routing, so
// the pane's tool bar and the main menu reach the list's handlers. The pane follows the
// worklist's selection to refresh its tool bar's buttons.
#pragma once

#include "CKeldraProjectModel.h"
#include "CKeldraProjectThumbnailView.h"
#include "CStatic.h"
#include "CVxImageList.h"
#include "CVxView.h"
#include "SECControlBar.h"
#include "SECToolBar.h"

class CKeldraProjectWorkspaceView : public SECControlBar, public CVxView<CKeldraProjectModel>
{
public:
    CKeldraProjectWorkspaceView();
    ~CKeldraProjectWorkspaceView() override;

    CKeldraProjectThumbnailView* GetThumbnailView() const { return m_list; }
    SECToolBar& GetToolBar() { return m_toolBar; }

    void OnSizedOrDocked(int cx, int cy, BOOL bFloating, int flags) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, CMDHANDLERINFO* pHandlerInfo) override;
    const VXOBSERVERMAPENTRY* GetObserverMap() const override;

protected:
    int OnCreate(LPCREATESTRUCTA lpcs);
    LRESULT OnSetFocus(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateToolBar();
    void OnSelectionChanged(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);

    CKeldraProjectThumbnailView* m_list = nullptr;
    SECToolBar m_toolBar;
    CVxImageList m_normalImages;
    CVxImageList m_hotImages;
    CStatic m_separator;
};
