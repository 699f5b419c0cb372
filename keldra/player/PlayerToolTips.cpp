/*
 * Answers a tool tip's text request by turning its sender into an id, loading that id's string and
 * writing what follows the first newline into the request's own buffer.
 */
#include "PlayerToolTips.h"

#include <cstring>

#include "CWinApp.h"

namespace {

const int kResourceChars = 256;
const size_t kTipChars = 80;

} // namespace

BOOL FillPlayerToolTipText(NMHDR* header)
{
    const bool wide = header->code == TTN_NEEDTEXTW;
    NMTTDISPINFOA* narrowInfo = reinterpret_cast<NMTTDISPINFOA*>(header);
    NMTTDISPINFOW* wideInfo = reinterpret_cast<NMTTDISPINFOW*>(header);
    const UINT flags = wide ? wideInfo->uFlags : narrowInfo->uFlags;
    UINT_PTR id = header->idFrom;
    // With this flag idFrom is a window handle, and the string is looked up by that window's
    // control id.
    if (flags & TTF_IDISHWND)
        id = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(id)));
    char resource[kResourceChars] = "";
    if (::LoadStringA(AfxGetResourceHandle(), static_cast<UINT>(id), resource, kResourceChars) <= 0)
        return FALSE;
    const char* newline = std::strchr(resource, '\n');
    // A string without a newline gives an empty tip, and the request still counts as answered.
    const char* tip = newline ? newline + 1 : "";
    if (wide)
    {
        ::MultiByteToWideChar(CP_ACP, 0, tip, -1, wideInfo->szText, static_cast<int>(kTipChars));
        // A tip too long for the buffer is left without a terminator, so the last place is set by
        // hand.
        wideInfo->szText[kTipChars - 1] = L'\0';
    }
    else
    {
        std::strncpy(narrowInfo->szText, tip, kTipChars - 1);
        narrowInfo->szText[kTipChars - 1] = '\0';
    }
    ::SetWindowPos(header->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    return TRUE;
}
