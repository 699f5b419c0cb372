// How the player applies the window placement a caller remembered between sessions.
#pragma once

enum MMPlacementMode
{
    MMPlacementNone = 0,
    MMPlacementPositionAndSize = 1,
    MMPlacementPosition = 2,
    MMPlacementSize = 3,
    MMPlacementMinimized = 4,
    MMPlacementMaximized = 5,
};
