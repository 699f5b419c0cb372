/*
 * Reads back the text that windows show, so a test can compare it: a caption, the longest static
 * text in a box, or a status bar pane. Buffers get one character more than the reported length,
 * for the terminator.
 */
#include "PlayerTestSupport.h"

#include <commctrl.h>

#include <vector>

#include "PlayerResources.h"

std::string WindowCaption(HWND window)
{
    std::vector<char> text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1);
    GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
    return text.data();
}

std::string BoxText(HWND box)
{
    std::string longest;
    for (HWND child = FindWindowExA(box, nullptr, "Static", nullptr); child;
         child = FindWindowExA(box, child, "Static", nullptr))
    {
        const std::string text = WindowCaption(child);
        // A box may hold several statics; the longest is returned, and the first one on a tie.
        if (text.size() > longest.size())
            longest = text;
    }
    return longest;
}

std::string PaneText(HWND player, int pane)
{
    HWND bar = GetDlgItem(player, IDC_MMPLAYER_STATUS_BAR);
    if (!bar)
        return "(no status bar)";
    const LRESULT length = SendMessageA(bar, SB_GETTEXTLENGTHA, static_cast<WPARAM>(pane), 0);
    std::vector<char> text(static_cast<size_t>(LOWORD(length)) + 1);
    SendMessageA(bar, SB_GETTEXTA, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(text.data()));
    return text.data();
}
