#include "PlayerZoomCombo.h"

#include "PlayerVideoLayout.h"

void FillPlayerZoomCombo(HWND combo, int level, BOOL enabled)
{
    ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    ::EnableWindow(combo, enabled);
    for (int zoom = 0; zoom < kPlayerZoomLevels; ++zoom)
    {
        const LRESULT item = ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kPlayerZooms[zoom].text));
        ::SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(item), zoom);
    }
    const bool known = level >= 0 && level < kPlayerZoomLevels;
    ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(known ? level : kPlayerNormalZoom), 0);
}

void SelectPlayerZoomItem(HWND combo, int level)
{
    const LRESULT count = ::SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT item = 0; item < count; ++item)
    {
        if (::SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(item), 0) == level)
        {
            ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
            return;
        }
    }
}

int SelectedPlayerZoomLevel(HWND combo)
{
    const LRESULT item = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (item < 0)
        return -1;
    return static_cast<int>(::SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(item), 0));
}
