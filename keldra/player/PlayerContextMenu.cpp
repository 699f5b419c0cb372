#include "PlayerContextMenu.h"

#include "PlayerResources.h"
#include "PlayerTexts.h"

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
