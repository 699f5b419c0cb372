/*
 * Works out the player's layout from plain numbers and touches no window. The toggles give new
 * fitting options, the two fit tests compare the zoomed video with the area and the work area, and
 * the Decide functions turn the results into what should happen to window and picture.
 * GrowPlayerWindow then gives the rectangle for a window that is to grow.
 */
#include "PlayerVideoLayout.h"

const PlayerZoom kPlayerZooms[kPlayerZoomLevels] = {
    {"25%", 1, 4}, {"50%", 1, 2}, {"75%", 3, 4}, {"100%", 1, 1}, {"200%", 2, 1}, {"300%", 3, 1}, {"400%", 4, 1},
};

BOOL ZoomVideoSize(int level, SIZE video, SIZE* zoomed)
{
    *zoomed = video;
    if (level < 0 || level >= kPlayerZoomLevels)
        return FALSE;
    const PlayerZoom& zoom = kPlayerZooms[level];
    // Multiplied before dividing: at 75% a width of 321 gives 963 / 4 = 240, while 3 / 4 taken
    // first would be 0.
    zoomed->cx = video.cx * zoom.numerator / zoom.denominator;
    zoomed->cy = video.cy * zoom.numerator / zoom.denominator;
    return TRUE;
}

PlayerFitOptions ToggleMaintainAspect(PlayerFitOptions options)
{
    // Only fitting with the aspect kept is switched off. From stretching, the toggle goes to
    // fitting with the aspect kept.
    if (options.fitVideoToPlayer && options.maintainAspect)
    {
        options.fitVideoToPlayer = FALSE;
        return options;
    }
    options.fitVideoToPlayer = TRUE;
    options.maintainAspect = TRUE;
    return options;
}

PlayerFitOptions ToggleStretch(PlayerFitOptions options)
{
    // One flag sets both options, so they come out opposite to each other whichever way the toggle
    // goes.
    const BOOL stretching = options.fitVideoToPlayer && !options.maintainAspect;
    options.fitVideoToPlayer = !stretching;
    options.maintainAspect = stretching;
    return options;
}

BOOL VideoFitsArea(const PlayerLayoutInput& input)
{
    return !input.hasVideo || (input.zoomed.cy <= input.area.cy && input.zoomed.cx <= input.area.cx);
}

// The frame is the window less the area. A 660 by 560 window around a 640 by 480 area has a frame
// of 20 by 80, so a 1280 by 1024 work area leaves 1260 by 944, too little for a 1280 by 960 video.
BOOL VideoFitsWorkArea(const PlayerLayoutInput& input)
{
    const LONG frameWidth = (input.window.right - input.window.left) - input.area.cx;
    const LONG frameHeight = (input.window.bottom - input.window.top) - input.area.cy;
    return (input.workArea.bottom - input.workArea.top) - frameHeight >= input.zoomed.cy &&
           (input.workArea.right - input.workArea.left) - frameWidth >= input.zoomed.cx;
}

namespace {

PlayerWindowChange GrowOrTakeWorkArea(const PlayerLayoutInput& input)
{
    return VideoFitsWorkArea(input) ? PlayerWindowGrown : PlayerWindowWorkArea;
}

} // namespace

PlayerLayoutDecision DecideVideoLayout(const PlayerLayoutInput& input)
{
    const PlayerFitOptions& o = input.options;
    const BOOL fits = VideoFitsArea(input);
    if (o.fitVideoToPlayer)
    {
        // The picture fills the area in either case; the window changes only when the user also
        // wants it fitted to a video that is too big.
        const PlayerWindowChange window = o.fitPlayerToVideo && !fits ? GrowOrTakeWorkArea(input) : PlayerWindowKept;
        return {window, PlayerVideoFilled, o.maintainAspect};
    }
    if (fits)
        return {PlayerWindowKept, PlayerVideoZoomed, TRUE};
    if (o.fitPlayerToVideo)
        return {GrowOrTakeWorkArea(input), PlayerVideoFilled, TRUE};
    // Too big, with no option set that lets the window grow: the picture is shrunk into the area
    // with its aspect kept.
    return {PlayerWindowKept, PlayerVideoFilled, TRUE};
}

PlayerLayoutDecision DecideFitPlayerToVideo(const PlayerLayoutInput& input)
{
    const PlayerFitOptions& o = input.options;
    // With nothing to grow for, the picture is left as it is too, where DecideVideoLayout would
    // place it again.
    if (!input.hasVideo || !o.fitPlayerToVideo || VideoFitsArea(input))
        return {PlayerWindowKept, PlayerVideoKept, TRUE};
    // Even the whole work area cannot hold the zoomed size, so the picture has to fill what there
    // is.
    if (!VideoFitsWorkArea(input))
        return {PlayerWindowWorkArea, PlayerVideoFilled, o.maintainAspect};
    if (o.fitVideoToPlayer)
        return {PlayerWindowGrown, PlayerVideoFilled, o.maintainAspect};
    return {PlayerWindowGrown, PlayerVideoZoomed, TRUE};
}

// Every branch keeps the window: this also answers a resize of the area, and a window change here
// would cause another.
PlayerLayoutDecision DecideFitVideoToPlayer(const PlayerLayoutInput& input)
{
    const PlayerFitOptions& o = input.options;
    if (o.fitVideoToPlayer)
        return {PlayerWindowKept, PlayerVideoFilled, o.maintainAspect};
    if (VideoFitsArea(input))
        return {PlayerWindowKept, PlayerVideoZoomed, TRUE};
    return {PlayerWindowKept, PlayerVideoFilled, TRUE};
}

// Only the right and bottom edges move, each by its own shortfall. An area of 640 by 480 and a
// zoomed video of 1280 by 400 widen the window by 640 and leave its height alone.
PlayerGrowth GrowPlayerWindow(const PlayerLayoutInput& input)
{
    PlayerGrowth growth = {FALSE, input.window, FALSE};
    RECT& grown = growth.window;
    if (input.area.cy < input.zoomed.cy)
        grown.bottom += input.zoomed.cy - input.area.cy;
    if (input.area.cx < input.zoomed.cx)
        grown.right += input.zoomed.cx - input.area.cx;
    growth.resize = grown.bottom > input.window.bottom || grown.right > input.window.right;
    growth.center = growth.resize && (grown.right > input.workArea.right - input.workArea.left ||
                                      grown.bottom > input.workArea.bottom - input.workArea.top);
    return growth;
}
