// The player's context menu: the playback commands and Full Screen, as menu 138 lists them.
#include <windowsx.h>

#include "CMMPlayerDlg.h"
#include "CWinApp.h"
#include "PlayerContextMenu.h"
#include "PlayerResources.h"

LRESULT CMMPlayerDlg::OnContextMenu(WPARAM wParam, LPARAM lParam)
{
    POINT at;
    if (!PlayerContextMenuPoint(m_hWnd, m_videoWindow.m_hWnd, reinterpret_cast<HWND>(wParam),
                                {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &at))
        return 0;
    HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MMPLAYER_CONTEXT_MENU));
    if (!menu)
        return 0;
    // The items are enabled by the dialog's update handlers as the popup opens.
    ::TrackPopupMenu(::GetSubMenu(menu, 0), TPM_RIGHTBUTTON, at.x, at.y, 0, m_hWnd, nullptr);
    ::DestroyMenu(menu);
    return 0;
}
