// The player window's values the application's settings remember from one run of a player to the
// next: how the window fits the video, where it stands, its sound and zoom. The models and the
// services hand them on as they are; what shows the player puts them into it and reads them back.
#pragma once

#include <windows.h>

struct KeldraPlayerSettings
{
    BOOL fitPlayerToVideo = FALSE;
    BOOL maintainAspectRatio = FALSE;
    BOOL fitVideoToPlayer = FALSE;
    POINT position = {};
    SIZE size = {};
    // Which of the position and size the window takes: the player's placement mode.
    int placementMode = 0;
    int balance = 0;
    int volume = 0;
    BOOL mute = FALSE;
    int zoomLevel = 0;
    BOOL lockWindowPos = FALSE;
};
