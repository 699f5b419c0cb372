// A frame's client view without a document: a child window of the framework's view class that
// the frame makes from a runtime class and that deletes itself when its window goes. In
// context-help mode it answers the help context of its help id.
#pragma once

#include "CRuntimeClass.h"
#include "CWnd.h"

class CView : public CWnd
{
public:
    CView() = default;

    // The window's help id: the view answers context-help requests with HID_BASE_RESOURCE + it.
    UINT m_nIDHelp = 0;

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    void PostNcDestroy() override;
    LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
