/*
 * Finds the status bar among the player dialog's children and reads one pane; without a bar the
 * caller gets a marker text.
 */
#include "PlayerPanes.h"

#include <commctrl.h>

#include "PlayerResources.h"
#include "StatusPaneText.h"

std::string PaneText(HWND player, int pane)
{
    HWND bar = ::GetDlgItem(player, IDC_MMPLAYER_STATUS_BAR);
    if (!bar)
        return "(no status bar)";
    return StatusPaneText(bar, pane);
}

std::string PlayerStateText(HWND player)
{
    return PaneText(player, 0);
}
