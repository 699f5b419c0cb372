// The player's layout decisions as tables: zoomed sizes, the View menu's fitting toggles, what
// the window and the video do after an open or a zoom choice, after Fit Player To Video and
// after a change of the fitting or of the area, and how the window grows.
#include <gtest/gtest.h>

#include <windows.h>

#include "PlayerVideoLayout.h"

namespace {

// A 400 x 350 dialog whose video area is 380 x 230 (a frame of 20 x 120 around it), on a
// 1024 x 768 work area: the area holds at most 1004 x 648 of video in a window of that size.
const RECT kWindow = {100, 100, 500, 450};
const SIZE kArea = {380, 230};
const RECT kWorkArea = {0, 0, 1024, 768};

// Joins one case's options and zoomed size to the fixed area, window and work area. A width of
// zero stands for no video, so {0, 0} clears the second member.
PlayerLayoutInput Input(PlayerFitOptions options, SIZE zoomed)
{
    return {options, zoomed.cx != 0, zoomed, kArea, kWindow, kWorkArea};
}

// Levels 0 to 6 scale by a quarter, a half, three quarters, one, two, three and four. Fractions
// are dropped: at level 2, 161 x 121 is 120.75 x 90.75 and becomes 120 x 90. Levels 7 and -1
// return FALSE and yield the video's own size.
TEST(PlayerVideoLayoutTest, ZoomLevelsScaleAndTruncate)
{
    const struct
    {
        int level;
        SIZE video;
        BOOL known;
        SIZE zoomed;
    } cases[] = {
        {0, {320, 240}, TRUE, {80, 60}},    {1, {320, 240}, TRUE, {160, 120}},   {2, {320, 240}, TRUE, {240, 180}},
        {3, {320, 240}, TRUE, {320, 240}},  {4, {320, 240}, TRUE, {640, 480}},   {5, {320, 240}, TRUE, {960, 720}},
        {6, {320, 240}, TRUE, {1280, 960}}, {2, {161, 121}, TRUE, {120, 90}},    {0, {161, 121}, TRUE, {40, 30}},
        {7, {320, 240}, FALSE, {320, 240}}, {-1, {320, 240}, FALSE, {320, 240}},
    };
    for (const auto& c : cases)
    {
        // No case expects this size, so a call that leaves the output unwritten fails, even where
        // the answer is FALSE.
        SIZE zoomed = {-1, -1};
        EXPECT_EQ(c.known, ZoomVideoSize(c.level, c.video, &zoomed)) << c.level;
        EXPECT_EQ(c.zoomed.cx, zoomed.cx) << c.level << " " << c.video.cx;
        EXPECT_EQ(c.zoomed.cy, zoomed.cy) << c.level << " " << c.video.cy;
    }
    // A level is also the index into the zoom table, so each text must stand at the position of
    // the factor tested above.
    EXPECT_STREQ("25%", kPlayerZooms[0].text);
    EXPECT_STREQ("100%", kPlayerZooms[kPlayerNormalZoom].text);
    EXPECT_STREQ("400%", kPlayerZooms[6].text);
}

// Stretch is fitting the video with the aspect off, Maintain Aspect is fitting it with the aspect
// on. Toggling the mode in force turns the fitting off and leaves maintainAspect TRUE. Otherwise
// the toggle turns the fitting on with its own aspect value, which is how one mode replaces the
// other. fitPlayerToVideo passes through unchanged.
TEST(PlayerVideoLayoutTest, MaintainAspectAndStretchToggleTheFitting)
{
    typedef PlayerFitOptions (*Toggle)(PlayerFitOptions);
    const struct
    {
        const char* what;
        PlayerFitOptions before;
        Toggle toggle;
        PlayerFitOptions after;
    } cases[] = {
        {"stretch from the defaults", {TRUE, FALSE, TRUE}, ToggleStretch, {TRUE, TRUE, FALSE}},
        {"stretch again", {TRUE, TRUE, FALSE}, ToggleStretch, {TRUE, FALSE, TRUE}},
        {"stretch while keeping the aspect", {FALSE, TRUE, TRUE}, ToggleStretch, {FALSE, TRUE, FALSE}},
        {"aspect from the defaults", {TRUE, FALSE, TRUE}, ToggleMaintainAspect, {TRUE, TRUE, TRUE}},
        {"aspect again", {TRUE, TRUE, TRUE}, ToggleMaintainAspect, {TRUE, FALSE, TRUE}},
        {"aspect while stretching", {FALSE, TRUE, FALSE}, ToggleMaintainAspect, {FALSE, TRUE, TRUE}},
        {"aspect off without fitting", {FALSE, FALSE, FALSE}, ToggleMaintainAspect, {FALSE, TRUE, TRUE}},
    };
    for (const auto& c : cases)
    {
        const PlayerFitOptions after = c.toggle(c.before);
        EXPECT_EQ(c.after.fitPlayerToVideo, after.fitPlayerToVideo) << c.what;
        EXPECT_EQ(c.after.fitVideoToPlayer, after.fitVideoToPlayer) << c.what;
        EXPECT_EQ(c.after.maintainAspect, after.maintainAspect) << c.what;
    }
}

// Both limits are inclusive: 380 x 230 fits the area and 1004 x 648 the work area, but one pixel
// more in either direction does not. The work area test goes by size alone, since a window 1024
// wide counts as fitting although its left edge is at 100. No video fits both.
TEST(PlayerVideoLayoutTest, FitTestsCompareWithTheAreaAndTheWorkArea)
{
    const struct
    {
        SIZE zoomed;
        BOOL area;
        BOOL workArea;
    } cases[] = {
        {{0, 0}, TRUE, TRUE},        {{380, 230}, TRUE, TRUE},    {{381, 230}, FALSE, TRUE},
        {{380, 231}, FALSE, TRUE},   {{1004, 648}, FALSE, TRUE},  {{1005, 648}, FALSE, FALSE},
        {{1004, 649}, FALSE, FALSE}, {{1280, 960}, FALSE, FALSE},
    };
    for (const auto& c : cases)
    {
        const PlayerLayoutInput input = Input({TRUE, FALSE, TRUE}, c.zoomed);
        EXPECT_EQ(c.area, VideoFitsArea(input)) << c.zoomed.cx << "x" << c.zoomed.cy;
        EXPECT_EQ(c.workArea, VideoFitsWorkArea(input)) << c.zoomed.cx << "x" << c.zoomed.cy;
    }
}

// The window changes only with fitPlayerToVideo on and a video larger than the area: it grows if
// the work area can hold the result and takes the whole work area if not. DecideFitVideoToPlayer
// keeps the window in its cases, even for a video that is too big. DecideFitPlayerToVideo leaves
// the video alone unless the window changes, while the other two choose between zoomed and filled
// each time.
TEST(PlayerVideoLayoutTest, DecisionsFollowTheFittingOptionsAndTheSizes)
{
    typedef PlayerLayoutDecision (*Decide)(const PlayerLayoutInput&);
    const PlayerFitOptions defaults = {TRUE, FALSE, TRUE};
    const PlayerFitOptions noFitting = {FALSE, FALSE, TRUE};
    const PlayerFitOptions stretchGrowing = {TRUE, TRUE, FALSE};
    const PlayerFitOptions aspectOnly = {FALSE, TRUE, TRUE};
    // With fitVideoToPlayer off, the deciders treat the cleared aspect differently.
    // DecideVideoLayout and DecideFitVideoToPlayer still fill with the aspect kept, but
    // DecideFitPlayerToVideo reports FALSE when the window takes the work area.
    const PlayerFitOptions growAspectOff = {TRUE, FALSE, FALSE};
    const SIZE none = {0, 0};
    const SIZE small = {160, 120};
    // Exceeds the 380 x 230 area but stays within 1004 x 648, so the window can grow to hold it.
    const SIZE medium = {640, 480};
    // A 320 x 240 video at 400%: more than the 1024 x 768 work area can hold.
    const SIZE huge = {1280, 960};
    const struct
    {
        const char* what;
        Decide decide;
        PlayerFitOptions options;
        SIZE zoomed;
        PlayerWindowChange window;
        PlayerVideoChange video;
        BOOL keepAspect;
    } cases[] = {
        {"layout without video", DecideVideoLayout, defaults, none, PlayerWindowKept, PlayerVideoZoomed, TRUE},
        {"layout, fits", DecideVideoLayout, defaults, small, PlayerWindowKept, PlayerVideoZoomed, TRUE},
        {"layout, grows", DecideVideoLayout, defaults, medium, PlayerWindowGrown, PlayerVideoFilled, TRUE},
        {"layout, 400% on 1024x768", DecideVideoLayout, defaults, huge, PlayerWindowWorkArea, PlayerVideoFilled, TRUE},
        {"layout, no fitting", DecideVideoLayout, noFitting, medium, PlayerWindowKept, PlayerVideoFilled, TRUE},
        {"layout, no fitting, fits", DecideVideoLayout, noFitting, small, PlayerWindowKept, PlayerVideoZoomed, TRUE},
        {"layout, stretch, grows", DecideVideoLayout, stretchGrowing, medium, PlayerWindowGrown, PlayerVideoFilled,
         FALSE},
        {"layout, stretch, fits", DecideVideoLayout, stretchGrowing, small, PlayerWindowKept, PlayerVideoFilled, FALSE},
        {"layout, stretch, huge", DecideVideoLayout, stretchGrowing, huge, PlayerWindowWorkArea, PlayerVideoFilled,
         FALSE},
        {"layout, fit video only", DecideVideoLayout, aspectOnly, huge, PlayerWindowKept, PlayerVideoFilled, TRUE},
        {"layout, grows, aspect off", DecideVideoLayout, growAspectOff, medium, PlayerWindowGrown, PlayerVideoFilled,
         TRUE},

        {"fit player, no video", DecideFitPlayerToVideo, defaults, none, PlayerWindowKept, PlayerVideoKept, TRUE},
        {"fit player, off", DecideFitPlayerToVideo, noFitting, medium, PlayerWindowKept, PlayerVideoKept, TRUE},
        {"fit player, fits", DecideFitPlayerToVideo, defaults, small, PlayerWindowKept, PlayerVideoKept, TRUE},
        {"fit player, grows and zooms", DecideFitPlayerToVideo, defaults, medium, PlayerWindowGrown, PlayerVideoZoomed,
         TRUE},
        {"fit player, grows and fills", DecideFitPlayerToVideo, stretchGrowing, medium, PlayerWindowGrown,
         PlayerVideoFilled, FALSE},
        {"fit player, huge", DecideFitPlayerToVideo, defaults, huge, PlayerWindowWorkArea, PlayerVideoFilled, TRUE},
        {"fit player, huge, aspect off", DecideFitPlayerToVideo, growAspectOff, huge, PlayerWindowWorkArea,
         PlayerVideoFilled, FALSE},
        {"fit player, huge, stretch", DecideFitPlayerToVideo, stretchGrowing, huge, PlayerWindowWorkArea,
         PlayerVideoFilled, FALSE},

        {"fit video, stretch", DecideFitVideoToPlayer, stretchGrowing, small, PlayerWindowKept, PlayerVideoFilled,
         FALSE},
        {"fit video, aspect", DecideFitVideoToPlayer, aspectOnly, huge, PlayerWindowKept, PlayerVideoFilled, TRUE},
        {"fit video off, fits", DecideFitVideoToPlayer, defaults, small, PlayerWindowKept, PlayerVideoZoomed, TRUE},
        {"fit video off, too big", DecideFitVideoToPlayer, growAspectOff, medium, PlayerWindowKept, PlayerVideoFilled,
         TRUE},
        {"fit video off, no video", DecideFitVideoToPlayer, defaults, none, PlayerWindowKept, PlayerVideoZoomed, TRUE},
    };
    for (const auto& c : cases)
    {
        const PlayerLayoutDecision d = c.decide(Input(c.options, c.zoomed));
        EXPECT_EQ(c.window, d.window) << c.what;
        EXPECT_EQ(c.video, d.video) << c.what;
        // The aspect is compared only for a filled video; in the other rows the table's last value
        // is not tested.
        if (c.video == PlayerVideoFilled)
        {
            EXPECT_EQ(c.keepAspect, d.keepAspect) << c.what;
        }
    }
}

// Only the right and bottom edges move, each by what the area lacks: for 640 x 480 that is 640 -
// 380 = 260 and 480 - 230 = 250, so 500 and 450 become 760 and 700. A dimension that already fits
// is not shrunk. Centering is asked for once an edge passes the work area, as when 900 x 600 puts
// the bottom at 820, beyond 768.
TEST(PlayerVideoLayoutTest, TheWindowGrowsByWhatTheAreaLacks)
{
    const struct
    {
        SIZE zoomed;
        BOOL resize;
        RECT window;
        BOOL center;
    } cases[] = {
        {{640, 480}, TRUE, {100, 100, 760, 700}, FALSE}, {{300, 300}, TRUE, {100, 100, 500, 520}, FALSE},
        {{500, 100}, TRUE, {100, 100, 620, 450}, FALSE}, {{200, 100}, FALSE, {100, 100, 500, 450}, FALSE},
        {{900, 600}, TRUE, {100, 100, 1020, 820}, TRUE}, {{1100, 200}, TRUE, {100, 100, 1220, 450}, TRUE},
    };
    for (const auto& c : cases)
    {
        const PlayerGrowth g = GrowPlayerWindow(Input({TRUE, FALSE, TRUE}, c.zoomed));
        EXPECT_EQ(c.resize, g.resize) << c.zoomed.cx << "x" << c.zoomed.cy;
        EXPECT_TRUE(EqualRect(&c.window, &g.window))
            << c.zoomed.cx << "x" << c.zoomed.cy << ": " << g.window.left << "," << g.window.top << ","
            << g.window.right << "," << g.window.bottom;
        EXPECT_EQ(c.center, g.center) << c.zoomed.cx << "x" << c.zoomed.cy;
    }
}

} // namespace
