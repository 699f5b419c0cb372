#include "PlayerWindowPlacement.h"

#include "MMPlacementMode.h"

void SetPlayerWindowPlacement(PlayerWindowPlacement& placement, const POINT* position, const SIZE* size,
                              const int* mode)
{
    if (position)
        placement.position = *position;
    if (size)
        placement.size = *size;
    if (mode)
        placement.mode = *mode;
}

void GetPlayerWindowPlacement(const PlayerWindowPlacement& placement, POINT* position, SIZE* size, int* mode)
{
    if (position)
        *position = placement.position;
    if (size)
        *size = placement.size;
    if (mode)
        *mode = placement.mode;
}

void ApplyPlayerWindowPlacement(CWnd* window, const PlayerWindowPlacement& placement)
{
    const UINT flags = SWP_NOOWNERZORDER | SWP_NOZORDER;
    const POINT& at = placement.position;
    const SIZE& size = placement.size;
    switch (placement.mode)
    {
    case MMPlacementPositionAndSize:
        window->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, flags | SWP_NOMOVE);
        window->SetWindowPos(nullptr, at.x, at.y, 0, 0, flags | SWP_NOSIZE);
        break;
    case MMPlacementPosition:
        window->SetWindowPos(nullptr, at.x, at.y, 0, 0, flags | SWP_NOSIZE);
        break;
    case MMPlacementSize:
        window->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, flags | SWP_NOMOVE);
        break;
    case MMPlacementMinimized:
        window->ShowWindow(SW_MINIMIZE);
        break;
    case MMPlacementMaximized:
        window->ShowWindow(SW_SHOWMAXIMIZED);
        break;
    default:
        break;
    }
}

BOOL TrackPlayerWindowPlacement(CWnd* window, PlayerWindowPlacement& placement)
{
    if (!window->IsWindowEnabled() || window->IsIconic())
        return FALSE;
    RECT rect;
    window->GetWindowRect(&rect);
    placement.position = {rect.left, rect.top};
    placement.size = {rect.right - rect.left, rect.bottom - rect.top};
    placement.mode = window->IsZoomed() ? MMPlacementMaximized : MMPlacementPositionAndSize;
    return TRUE;
}

void LimitPlayerWindowSize(const RECT& minimum, MINMAXINFO* limits)
{
    if (::IsRectEmpty(&minimum))
        return;
    limits->ptMinTrackSize.x = minimum.right - minimum.left;
    limits->ptMinTrackSize.y = minimum.bottom - minimum.top;
}
