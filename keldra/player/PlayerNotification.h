// The play control's notification codes: the WPARAM of the registered message the player and the
// audio replacer have it send them.
#pragma once

enum PlayerNotification
{
    PlayerStateChanged = 0,
    PlayerPlaybackError = 1,
    PlayerPositionChanged = 2,
    PlayerSelectionChanged = 3,
    PlayerDiscEvent = 4, // LPARAM: a PlayerDvdEvent
};
