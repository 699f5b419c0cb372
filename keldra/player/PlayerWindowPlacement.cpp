#include "PlayerWindowPlacement.h"

#include "MMPlacementMode.h"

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
