/*
 * Picks the point for a context menu, loads and labels the menu, then tracks it with the dialog as
 * owner. The dialog therefore receives the chosen command and the WM_INITMENUPOPUP messages whose
 * parameters UpdatePlayerPopupMenu takes.
 */
#include "PlayerContextMenu.h"

#include "CMenu.h"
#include "CMenuCmdUI.h"
#include "CWinApp.h"

#include "PlayerResources.h"
#include "PlayerTexts.h"

#include <windowsx.h>

BOOL PlayerContextMenuPoint(HWND dialog, HWND videoWindow, HWND from, POINT requested, POINT* at)
{
    RECT window;
    if (!::GetWindowRect(dialog, &window))
        return FALSE;
    if (requested.x == -1 && requested.y == -1)
    {
        if (from != dialog && from != videoWindow)
            return FALSE;
        *at = {window.left, window.top};
        return TRUE;
    }
    // PtInRect leaves out the right and bottom edges: for a window from 0 to 400, x 399 passes and
    // 400 does not.
    if (!::PtInRect(&window, requested))
        return FALSE;
    *at = requested;
    return TRUE;
}

void LabelPlayerContextMenu(HMENU menu, BOOL fullScreen)
{
    if (fullScreen)
        ::ModifyMenuA(menu, ID_MMPLAYER_FULL_SCREEN, MF_BYCOMMAND | MF_STRING, ID_MMPLAYER_FULL_SCREEN,
                      PlayerText(PlayerTextExitFullScreen));
}

void OpenPlayerContextMenu(HWND dialog, HWND videoWindow, WPARAM wParam, LPARAM lParam, BOOL fullScreen, UINT menuId,
                           const std::function<void(HMENU)>& label)
{
    POINT at;
    if (fullScreen)
    {
        if (!::GetCursorPos(&at))
            return;
    }
    else if (!PlayerContextMenuPoint(dialog, videoWindow, reinterpret_cast<HWND>(wParam),
                                     {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &at))
        return;
    // Loaded anew for each request and destroyed after tracking, so a changed label does not carry
    // over to the next opening.
    HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(menuId));
    if (!menu)
        return;
    label(menu);
    ::TrackPopupMenu(::GetSubMenu(menu, 0), TPM_RIGHTBUTTON, at.x, at.y, 0, dialog, nullptr);
    ::DestroyMenu(menu);
}

void UpdatePlayerPopupMenu(CCmdTarget* dialog, WPARAM wParam, LPARAM lParam)
{
    // The high word is nonzero when the popup is the window menu.
    if (HIWORD(lParam))
        return;
    CMenuCmdUI state;
    state.UpdatePopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), nullptr, dialog, TRUE);
}
