/*
 * Builds the two bars on an existing dialog: each function creates the bar, loads its contents and
 * then positions it in the dialog's client area. A failed creation step throws before the dialog
 * is resized.
 */
#include "PlayerBars.h"

#include "CVxExceptionKinds.h"

namespace {

const UINT kStatusBarStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM | CBRS_BORDER_TOP;

} // namespace

void CreatePlayerStatusBar(CDialog* dialog, CVxStatusBar& bar, UINT id, const UINT (&panes)[2])
{
    if (!bar.Create(dialog, kStatusBarStyle, id, TRUE) || !bar.SetIndicators(panes, 2))
        throw CVxNotInitializedException("");
    bar.SetPaneInfo(0, panes[0], SBPS_STRETCH, 0);
    bar.SetBkColor(RGB(0, 0, 0));
    bar.SetTextColor(RGB(255, 255, 255));
    // Measured before the dialog grows: with a client 300 high and a bar of 20, the bar goes at y
    // 300, into the added strip.
    CRect client;
    dialog->GetClientRect(&client);
    const int height = bar.CalcFixedLayout(TRUE, TRUE).cy;
    CRect window;
    dialog->GetWindowRect(&window);
    dialog->SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() + height, SWP_NOMOVE | SWP_NOZORDER);
    bar.SetWindowPos(nullptr, 0, client.bottom, client.Width(), height, SWP_NOZORDER);
}

void CreatePlayerToolBar(CDialog* dialog, CVxToolBarCtrl& bar, int placeId, UINT toolBarId)
{
    CWnd* place = dialog->GetDlgItem(placeId);
    if (!place ||
        !bar.CreateEx(dialog, TBSTYLE_FLAT | TBSTYLE_TOOLTIPS, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                      CRect(0, 0, 0, 0), toolBarId) ||
        !bar.LoadToolBar(toolBarId))
        throw CVxNotInitializedException("");
    CRect rect;
    place->GetWindowRect(&rect);
    // GetWindowRect gives screen coordinates, but a child window is placed in its parent's client
    // coordinates.
    dialog->ScreenToClient(&rect);
    bar.SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER);
}
