#include "PlayerPanes.h"

#include <commctrl.h>

#include <vector>

#include "PlayerResources.h"

std::string PaneText(HWND player, int pane)
{
    HWND bar = ::GetDlgItem(player, IDC_MMPLAYER_STATUS_BAR);
    if (!bar)
        return "(no status bar)";
    const LRESULT length = ::SendMessageA(bar, SB_GETTEXTLENGTHA, static_cast<WPARAM>(pane), 0);
    std::vector<char> text(static_cast<size_t>(LOWORD(length)) + 1);
    ::SendMessageA(bar, SB_GETTEXTA, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(text.data()));
    return text.data();
}

std::string PlayerStateText(HWND player)
{
    return PaneText(player, 0);
}
