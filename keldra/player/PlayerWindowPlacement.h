// A dialog's remembered window placement (MMPlacementMode): applied to its window, and read back
// from it while the user moves and sizes it. The player and the audio replacer keep theirs so.
#pragma once

#include "CWnd.h"

struct PlayerWindowPlacement
{
    POINT position = {-1, -1};
    SIZE size = {-1, -1};
    int mode = 0;
};

void ApplyPlayerWindowPlacement(CWnd* window, const PlayerWindowPlacement& placement);
// The window's placement now; FALSE (placement untouched) while it is minimised or disabled,
// which says nothing about where the user wants it.
BOOL TrackPlayerWindowPlacement(CWnd* window, PlayerWindowPlacement& placement);
