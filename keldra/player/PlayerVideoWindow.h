// Carrying out the video layout decisions (PlayerVideoLayout) on a dialog that shows a play
// control's picture in a video window inside a video area: the player and the audio replacer lay
// out their video this way.
#pragma once

#include "CWnd.h"
#include "PlayerVideoLayout.h"
#include "VexoraCapture.h"

// The windows and the control one layout works on; none is owned.
struct PlayerVideoWindows
{
    CWnd* dialog;
    CWnd* area;
    CWnd* video;
    IVexoraPlayControl* control;
};

// What the decisions look at: the options, the video zoomed to the level, the area, the window and
// the screen's work area. A failing read of the control throws CVxHRFailedException.
PlayerLayoutInput ReadPlayerLayoutInput(const PlayerVideoWindows& windows, PlayerFitOptions options, BOOL hasVideo,
                                        int zoomLevel);
// Grows or places the dialog and sizes the video window as decided.
void CarryOutPlayerLayout(const PlayerVideoWindows& windows, const PlayerLayoutDecision& decision,
                          const PlayerLayoutInput& input, int zoomLevel);
// The video window takes the whole area; the picture keeps its aspect or is stretched.
void FillPlayerVideoArea(const PlayerVideoWindows& windows, BOOL keepAspect);
// The video window becomes the video's size at the level, centred in the area; FALSE (nothing
// changed) for an unknown level.
BOOL ZoomPlayerVideo(const PlayerVideoWindows& windows, int level);
