// The small popup window that holds a bar torn off its docking frame. It is owned by the frame,
// passes the bar's commands and notifications on to it, and closing it hides the bar.
#pragma once

#include "CControlBar.h"
#include "CWnd.h"

class SECFrameWnd;

class SECFloatingBarWnd : public CWnd
{
public:
    SECFloatingBarWnd() = default;
    ~SECFloatingBarWnd() override;

    // Takes the bar in, with the window's top-left corner at point (screen).
    BOOL Create(SECFrameWnd* pFrame, CControlBar* pBar, POINT point);
    // Gives the bar back to the frame; the window stays, hidden, until it is destroyed.
    void ReleaseBar();
    CControlBar* GetBar() const { return m_pBar; }
    // Sizes the window around the bar's own size.
    void FitToBar();

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    SECFrameWnd* m_pFrame = nullptr;
    CControlBar* m_pBar = nullptr;
};
