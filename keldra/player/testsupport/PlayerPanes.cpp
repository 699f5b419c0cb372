#include "PlayerPanes.h"

#include <commctrl.h>

#include <vector>

#include "PlayerResources.h"

namespace {

// SB_GETTEXTA takes no buffer size: the bar copies the pane's whole text as it is when it answers.
// Read from another thread, the pane may have changed since its length was asked for (the player
// sets its state and time panes as it goes), so the buffer holds the longest text a length can
// report (the length is a 16-bit value).
const size_t kLongestPaneText = 0xFFFF;

} // namespace

std::string PaneText(HWND player, int pane)
{
    HWND bar = ::GetDlgItem(player, IDC_MMPLAYER_STATUS_BAR);
    if (!bar)
        return "(no status bar)";
    std::vector<char> text(kLongestPaneText + 1, '\0');
    ::SendMessageA(bar, SB_GETTEXTA, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(text.data()));
    text.back() = '\0';
    return text.data();
}

std::string PlayerStateText(HWND player)
{
    return PaneText(player, 0);
}
