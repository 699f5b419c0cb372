// The main frame's client view, in which the capture control paints the live video preview.
// While no preview runs it shows, on black, a hint how to switch the preview on. Every message of
// the source model redraws it, whatever its kind.
#pragma once

#include "CKeldraSourceModel.h"
#include "CVxView.h"
#include "CView.h"

class CKeldraPreviewView : public CView, public CVxView<CKeldraSourceModel>
{
    DECLARE_DYNCREATE(CKeldraPreviewView)

public:
    static const char kDisabledHint[];

    void OnUpdate(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message) override;
    void OnModelChanged() override;
    // Whether the capture control paints the pane now (so the hint is not drawn).
    BOOL IsPreviewShown() const;

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL OnEraseBkgnd(HDC hDC);
    void OnPaint();
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void Redraw();
};
