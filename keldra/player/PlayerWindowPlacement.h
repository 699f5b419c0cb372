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

// The parts given (a null one is left as it is) become the placement; the parts asked for are read
// from it.
void SetPlayerWindowPlacement(PlayerWindowPlacement& placement, const POINT* position, const SIZE* size,
                              const int* mode);
void GetPlayerWindowPlacement(const PlayerWindowPlacement& placement, POINT* position, SIZE* size, int* mode);
void ApplyPlayerWindowPlacement(CWnd* window, const PlayerWindowPlacement& placement);
// The window's placement now; FALSE (placement untouched) while it is minimised or disabled,
// which says nothing about where the user wants it.
BOOL TrackPlayerWindowPlacement(CWnd* window, PlayerWindowPlacement& placement);
// The window may not be made smaller than `minimum` (a window rectangle); until the dialog has
// one (an empty rectangle) the system's own minimum holds.
void LimitPlayerWindowSize(const RECT& minimum, MINMAXINFO* limits);
