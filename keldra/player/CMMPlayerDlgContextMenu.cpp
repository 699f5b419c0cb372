// The player's context menu: the playback commands and Full Screen, as menu 138 lists them.
#include "CMMPlayerDlg.h"
#include "PlayerContextMenu.h"
#include "PlayerResources.h"

LRESULT CMMPlayerDlg::OnContextMenu(WPARAM wParam, LPARAM lParam)
{
    // The library's build has no context menu.
    if (m_build == MMPlayerBuild::Library)
        return Default();
    const BOOL fullScreen = IsFullScreen();
    OpenPlayerContextMenu(m_hWnd, m_videoWindow.m_hWnd, wParam, lParam, fullScreen, IDR_MMPLAYER_CONTEXT_MENU,
                          [fullScreen](HMENU menu) { LabelPlayerContextMenu(menu, fullScreen); });
    return 0;
}
