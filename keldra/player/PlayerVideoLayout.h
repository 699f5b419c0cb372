// The player's video layout decisions, free of windows: how big the zoomed video is, whether it
// fits the video area or the screen's work area, what the dialog does with its window and its
// video window when the media, the zoom or the fitting options change, and how the window grows
// to hold the video.
#pragma once

#include <windows.h>

// The zoom levels: their combo texts and factors (numerator / denominator).
struct PlayerZoom
{
    const char* text;
    int numerator;
    int denominator;
};
const int kPlayerZoomLevels = 7;
const int kPlayerNormalZoom = 3;
extern const PlayerZoom kPlayerZooms[kPlayerZoomLevels];

// The video size at the zoom level, truncated; FALSE (size unchanged) for an unknown level.
BOOL ZoomVideoSize(int level, SIZE video, SIZE* zoomed);

// The fitting options a user toggles in the View menu.
struct PlayerFitOptions
{
    BOOL fitPlayerToVideo;
    BOOL fitVideoToPlayer;
    BOOL maintainAspect;
};
// Maintain Aspect Ratio: off when fitting with the aspect kept, else fitting with it kept.
PlayerFitOptions ToggleMaintainAspect(PlayerFitOptions options);
// Stretch: off (aspect kept again) when stretching, else fitting without the aspect.
PlayerFitOptions ToggleStretch(PlayerFitOptions options);

// What a layout decision looks at.
struct PlayerLayoutInput
{
    PlayerFitOptions options;
    BOOL hasVideo;
    SIZE zoomed;   // the video at the zoom level; (0, 0) without video
    SIZE area;     // the video area's client size
    RECT window;   // the dialog's window rectangle
    RECT workArea; // the screen's work area
};

enum PlayerWindowChange
{
    PlayerWindowKept,
    PlayerWindowGrown,    // grown to hold the zoomed video (GrowPlayerWindow)
    PlayerWindowWorkArea, // the work area's place and size
};
enum PlayerVideoChange
{
    PlayerVideoKept,
    PlayerVideoZoomed, // the zoomed size, centred in the area
    PlayerVideoFilled, // the whole area, stretched unless the aspect is kept
};
struct PlayerLayoutDecision
{
    PlayerWindowChange window;
    PlayerVideoChange video;
    BOOL keepAspect; // for a filled video
};

// Without video everything fits.
BOOL VideoFitsArea(const PlayerLayoutInput& input);
// The zoomed video fits a window of the work area's size with the same frame around the area.
BOOL VideoFitsWorkArea(const PlayerLayoutInput& input);

// After an open, a zoom choice, a DV size change or a move while the window is locked.
PlayerLayoutDecision DecideVideoLayout(const PlayerLayoutInput& input);
// After Fit Player To Video was toggled.
PlayerLayoutDecision DecideFitPlayerToVideo(const PlayerLayoutInput& input);
// After Maintain Aspect Ratio or Stretch, and whenever the video area was resized.
PlayerLayoutDecision DecideFitVideoToPlayer(const PlayerLayoutInput& input);

// The window grown by what the area lacks of the zoomed size, at its place; resize is FALSE
// when it would not get wider or taller, center is set when it then crosses the work area.
struct PlayerGrowth
{
    BOOL resize;
    RECT window;
    BOOL center;
};
PlayerGrowth GrowPlayerWindow(const PlayerLayoutInput& input);
