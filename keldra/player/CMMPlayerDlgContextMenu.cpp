// The player's context menu: the playback commands and Full Screen, as menu 138 lists them.
#include <windowsx.h>

#include "CMMPlayerDlg.h"
#include "CWinApp.h"
#include "PlayerContextMenu.h"
#include "PlayerResources.h"

LRESULT CMMPlayerDlg::OnContextMenu(WPARAM wParam, LPARAM lParam)
{
    // The library's build has no context menu.
    if (m_build == MMPlayerBuild::Library)
        return Default();
    const BOOL fullScreen = IsFullScreen();
    POINT at;
    if (fullScreen)
    {
        // The full-screen window covers the dialog: the menu opens where the user is.
        if (!::GetCursorPos(&at))
            return 0;
    }
    else if (!PlayerContextMenuPoint(m_hWnd, m_videoWindow.m_hWnd, reinterpret_cast<HWND>(wParam),
                                     {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &at))
        return 0;
    HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MMPLAYER_CONTEXT_MENU));
    if (!menu)
        return 0;
    LabelPlayerContextMenu(menu, fullScreen);
    // The items are enabled by the dialog's update handlers as the popup opens.
    ::TrackPopupMenu(::GetSubMenu(menu, 0), TPM_RIGHTBUTTON, at.x, at.y, 0, m_hWnd, nullptr);
    ::DestroyMenu(menu);
    return 0;
}
