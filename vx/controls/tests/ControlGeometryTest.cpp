// The controls' geometry and arithmetic without windows: slider coordinates, parts and ticks,
// spin zones, arrows, drag mapping and auto-repeat, the value combo's text limit, menu texts
// and the dropped-item stream.
#include <gtest/gtest.h>

#include "VxMenuRecords.h"
#include "VxSliderGeometry.h"
#include "VxSpinGeometry.h"

namespace {

// A horizontal slider 200 x 30 with its channel from 10 to 190, 8 to 12 high.
vx::SliderGeometry Horizontal(int min = 0, int max = 100)
{
    // The last field turns the slider: false is horizontal, true vertical. The channel is 180
    // pixels long, so a unit of the default range takes 1.8 pixels.
    return vx::SliderGeometry{{0, 0, 200, 30}, {10, 8, 190, 12}, min, max, false};
}

TEST(SliderGeometry, CoordinatesThumbAndMarkers)
{
    vx::SliderGeometry g = Horizontal();
    EXPECT_EQ(10, g.Coordinate(0));
    EXPECT_EQ(100, g.Coordinate(50));
    EXPECT_EQ(190, g.Coordinate(100));
    // Thumb width: min(2*10-2, 2*10-2) = 18, centred on the value.
    EXPECT_EQ((vx::Box{91, 3, 109, 12}), g.ThumbRect(50));
    // Marker depth 30-12-3 = 15, size min(15, 18) = 15.
    EXPECT_EQ((vx::Box{3, 13, 18, 28}), g.MarkerRect(0));

    // With the axes swapped and the range at -100..100, value 0 is again the middle, at 100. Both
    // boxes are therefore the horizontal ones with x and y exchanged.
    vx::SliderGeometry v{{0, 0, 30, 200}, {8, 10, 12, 190}, -100, 100, true};
    EXPECT_EQ((vx::Box{3, 91, 12, 109}), v.ThumbRect(0));
    EXPECT_EQ((vx::Box{13, 3, 28, 18}), v.MarkerRect(-100));
}

TEST(SliderGeometry, ValuesFromPointsClampWhileDraggingNotOnPress)
{
    // Here 200 units lie on 180 pixels. At x = 0 the point is 10 pixels before the channel and -10
    // * 200 / 180 = -11, so a press reads -111 where a drag stops at -100. A caller that needs a
    // press inside the range has to clamp it.
    vx::SliderGeometry g = Horizontal(-100, 100);
    struct Case
    {
        int x;
        int drag;
        int press;
    } cases[] = {{0, -100, -111}, {10, -100, -100}, {100, 0, 0}, {190, 100, 100}, {199, 100, 110}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.drag, g.ValueFromPoint(c.x, 5)) << c.x;
        EXPECT_EQ(c.press, g.ValueFromPress(c.x, 5)) << c.x;
    }
}

TEST(SliderGeometry, HitTestPrefersThumbThenBothMarkers)
{
    vx::SliderGeometry g = Horizontal();
    // After the point come the slider's value, whether the selection counts, and its two ends. The
    // thumb covers y 3 to 12 and the markers y 13 to 28. Selection ends 20 and 80 lie at x = 46
    // and 154.
    EXPECT_EQ(vx::SliderThumb, g.HitTest(100, 5, 50, true, 50, 50));
    EXPECT_EQ(vx::SliderBothMarkers, g.HitTest(100, 20, 10, true, 50, 50));
    EXPECT_EQ(vx::SliderSelStart, g.HitTest(46, 20, 90, true, 20, 80));
    EXPECT_EQ(vx::SliderSelEnd, g.HitTest(154, 20, 10, true, 20, 80));
    EXPECT_EQ(vx::SliderNoPart, g.HitTest(100, 20, 10, false, 50, 50));
    EXPECT_EQ(vx::SliderNoPart, g.HitTest(100, 29, 10, true, 20, 80));
}

TEST(SliderGeometry, TicksSpreadEvenlyAndShiftOnEvenVerticalChannels)
{
    vx::SliderGeometry g = Horizontal();
    auto ticks = g.Ticks(3);
    // The count includes both ends, so three ticks leave two gaps of 180 / 2 = 90. A single tick
    // has no gap to divide by and gives an empty list.
    ASSERT_EQ(3u, ticks.size());
    EXPECT_EQ(10, ticks[0].along);
    EXPECT_EQ(100, ticks[1].along);
    EXPECT_EQ(190, ticks[2].along);
    EXPECT_EQ(16, ticks[0].from); // 12 + 18 * 0.25
    EXPECT_EQ(20, ticks[0].to);
    EXPECT_TRUE(g.Ticks(1).empty());

    vx::SliderGeometry v{{0, 0, 30, 200}, {8, 10, 12, 190}, 0, 10, true};
    EXPECT_EQ(11, v.Ticks(2)[0].along); // length 180 is even
    vx::SliderGeometry odd{{0, 0, 30, 200}, {8, 10, 12, 191}, 0, 10, true};
    EXPECT_EQ(10, odd.Ticks(2)[0].along);
}

TEST(SpinGeometry, ZonesShrinkToOneZone)
{
    // m1 and m2 bound the middle band, and the outer zones are equal in each case: 41 gives 18 and
    // 41 - 23 = 18 with 5 pixels between. Without drag only the odd pixel is left in the middle.
    struct Case
    {
        int length;
        bool drag;
        int m1;
        int m2;
    } cases[] = {{40, true, 18, 22}, {41, true, 18, 23},  {15, true, 5, 10},
                 {12, true, 5, 7},   {20, false, 10, 10}, {21, false, 10, 11}};
    for (const Case& c : cases)
    {
        vx::SpinZones z = vx::SpinLayout(c.length, c.drag);
        EXPECT_EQ(c.m1, z.m1) << c.length;
        EXPECT_EQ(c.m2, z.m2) << c.length;
    }
}

TEST(SpinGeometry, ArrowNarrowsTowardsItsApexAndStaysInsideTheButton)
{
    auto up = vx::SpinArrow(16, 0, 18, true);
    ASSERT_FALSE(up.empty());
    EXPECT_EQ(9, up[0].along);
    int middleWidth = up[0].to - up[0].from;
    for (const vx::ArrowLine& line : up)
    {
        EXPECT_GT(line.along, 0);
        EXPECT_LT(line.along, 17);
        if (line.along < up[0].along)
        {
            EXPECT_LT(line.to - line.from, middleWidth);
        }
        else if (line.along > up[0].along)
        {
            EXPECT_GT(line.to - line.from, middleWidth);
        }
    }
    auto down = vx::SpinArrow(16, 22, 18, false);
    // The down arrow mirrors the up arrow: its middle line is 9 pixels back from the button's last
    // pixel, 39, and its apex lies at the larger coordinates.
    EXPECT_EQ(22 + 18 - 9 - 1, down[0].along);
    for (const vx::ArrowLine& line : down)
    {
        if (line.along > down[0].along)
        {
            EXPECT_LT(line.to - line.from, down[0].to - down[0].from);
        }
    }
}

TEST(SpinGeometry, ProportionalDragReachesTheRangeEndsAtTheScreenEdges)
{
    // Vertical, pressed in the middle of a 1000-pixel screen, range 0..100 from 30.
    vx::SpinDrag drag{1, false, 500, 1000, 30, 0, 100};
    // The press is 500 pixels from the top and 1000 - 1 - 500 = 499 from the bottom. The larger of
    // the two scaled steps wins and the result is clamped: at -499 they are -69 and -30, and 30 -
    // 69 = -39 becomes 0.
    EXPECT_EQ(100, drag.Value(500)); // to the top edge
    EXPECT_EQ(0, drag.Value(-499));  // to the bottom edge
    EXPECT_EQ(30, drag.Value(0));
    EXPECT_EQ(44, drag.Value(100));  // 100*70/500 = 14 beats 100*30/499 = 6
    EXPECT_EQ(16, drag.Value(-100)); // -100*70/500 = -14 beats -100*30/499 = -6
    vx::SpinDrag linear{0, true, 10, 1000, 5, 0, 10};
    EXPECT_EQ(8, linear.Value(3));
    EXPECT_EQ(10, linear.Value(30));
    vx::SpinDrag other{7, true, 10, 1000, 5, 0, 10};
    EXPECT_EQ(0, other.Value(3));
}

TEST(SpinGeometry, PressesOnTheScreenEdgesNeverDivideByZero)
{
    // At 0 and 999 one of the distances to the screen edges is 0, and at 1 and 998 it is a single
    // pixel.
    for (int coord : {0, 1, 998, 999})
    {
        vx::SpinDrag h{1, true, coord, 1000, 50, 0, 100};
        vx::SpinDrag v{1, false, coord, 1000, 50, 0, 100};
        for (int delta : {-5, 0, 5})
        {
            int hv = h.Value(delta);
            int vv = v.Value(delta);
            EXPECT_GE(hv, 0);
            EXPECT_LE(hv, 100);
            EXPECT_GE(vv, 0);
            EXPECT_LE(vv, 100);
        }
    }
}

TEST(SpinGeometry, AutoRepeatWaitsThenAccelerates)
{
    vx::SpinRepeat repeat;
    std::vector<unsigned> intervals;
    std::vector<bool> steps;
    for (int i = 0; i < 13; ++i)
    {
        vx::SpinRepeat::Tick t = repeat.OnTick();
        steps.push_back(t.step);
        intervals.push_back(t.interval);
    }
    EXPECT_FALSE(steps[0]);
    for (int i = 1; i < 13; ++i)
        EXPECT_TRUE(steps[i]);
    // The first tick only ends the wait. The interval falls by 10 a tick down to 40, and after
    // that the ticks still step but return 0.
    std::vector<unsigned> expected = {140, 130, 120, 110, 100, 90, 80, 70, 60, 50, 40, 0, 0};
    EXPECT_EQ(expected, intervals);
    EXPECT_EQ(2, repeat.Phase());
}

TEST(SpinGeometry, DoubleClickJumpsToTheNearerEnd)
{
    EXPECT_EQ(0, vx::SpinDoubleClickJump(30, 0, 100));
    EXPECT_EQ(100, vx::SpinDoubleClickJump(0, 0, 100));
    EXPECT_EQ(0, vx::SpinDoubleClickJump(100, 0, 100));
    EXPECT_EQ(100, vx::SpinDoubleClickJump(70, 0, 100));
    EXPECT_EQ(100, vx::SpinDoubleClickJump(50, 0, 100));
}

TEST(SpinGeometry, ValueComboTextLimit)
{
    // The limit is the longer decimal text of the two bounds, sign included, plus one: "-50" gives
    // 3 + 1 = 4.
    EXPECT_EQ(4, vx::ValueComboTextLimit(-50, 50));
    EXPECT_EQ(4, vx::ValueComboTextLimit(0, 100));
    EXPECT_EQ(2, vx::ValueComboTextLimit(0, 0));
    EXPECT_EQ(6, vx::ValueComboTextLimit(-1000, 5));
    // The subtraction is needed because 2147483648 does not fit an int before the minus is
    // applied.
    EXPECT_EQ(12, vx::ValueComboTextLimit(-2147483647 - 1, 0));
}

TEST(MenuRecords, LongTextsAreShortenedAccelatorsKept)
{
    std::string text33(33, 'a');
    // 29 letters and three dots make 32, the longest text left whole. The part from the tab on
    // does not count.
    EXPECT_EQ(std::string(29, 'a') + "...", vx::ShortenMenuText(text33));
    EXPECT_EQ(std::string(32, 'a'), vx::ShortenMenuText(std::string(32, 'a')));
    EXPECT_EQ(std::string(29, 'a') + "...\tCtrl+Shift+Alt+F12 and more",
              vx::ShortenMenuText(text33 + "\tCtrl+Shift+Alt+F12 and more"));
    EXPECT_EQ("Open\tCtrl+O", vx::ShortenMenuText("Open\tCtrl+O"));
}

// The stream form of one record.
void Put(std::vector<unsigned char>& out, std::int32_t id, const std::string& text, std::int32_t continuation)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(static_cast<std::uint32_t>(id) >> (8 * i)));
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
    // The reader has to skip these five filler bytes, so a record takes 14 bytes plus its text.
    out.insert(out.end(), 5, 0xEE);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(static_cast<std::uint32_t>(continuation) >> (8 * i)));
}

TEST(MenuRecords, ReadsNestedLevels)
{
    std::vector<unsigned char> stream;
    // Continuation 1 promises another record of the same level and 0 ends the level. An id of -1
    // puts a level of its own right behind the record, so 200 and 0 belong to "Sub" and 101
    // continues the outer level.
    Put(stream, 100, "One", 1);
    Put(stream, -1, "Sub", 1); // items follow, then more of this level
    Put(stream, 200, "Inner", 1);
    Put(stream, 0, "", 0);
    Put(stream, 101, "", 0);
    Put(stream, 999, "after the level", 0);
    const unsigned char* cursor = stream.data();
    std::vector<vx::MenuRecord> level;
    ASSERT_TRUE(vx::ReadMenuRecords(cursor, stream.data() + stream.size(), level));
    ASSERT_EQ(3u, level.size());
    EXPECT_EQ("One", level[0].text);
    EXPECT_EQ(-1, level[1].id);
    ASSERT_EQ(2u, level[1].items.size());
    EXPECT_EQ(200, level[1].items[0].id);
    EXPECT_EQ(0, level[1].items[1].id);
    EXPECT_EQ(101, level[2].id);
    // The cursor stops after the level.
    EXPECT_EQ(stream.size() - (4 + 16 + 5 + 4), static_cast<size_t>(cursor - stream.data()));

    std::vector<unsigned char> popupEnds;
    // Continuation 2 ends the outer level as soon as the popup's own items are read.
    Put(popupEnds, -1, "Sub", 2);
    Put(popupEnds, 5, "x", 0);
    Put(popupEnds, 6, "not read", 0);
    cursor = popupEnds.data();
    level.clear();
    ASSERT_TRUE(vx::ReadMenuRecords(cursor, popupEnds.data() + popupEnds.size(), level));
    ASSERT_EQ(1u, level.size());
    EXPECT_EQ(1u, level[0].items.size());
}

TEST(MenuRecords, StopsAtTheEndOfItsInput)
{
    std::vector<unsigned char> stream;
    Put(stream, 100, "One", 1);
    Put(stream, 101, "Two", 1); // promises a third record that never comes
    // Each record is 17 bytes. Even the cuts at 17 and 34, which leave whole records, must fail,
    // because the last record promises another.
    for (size_t cut = 0; cut <= stream.size(); ++cut)
    {
        std::vector<unsigned char> part(stream.begin(), stream.begin() + static_cast<long>(cut));
        const unsigned char* cursor = part.data();
        std::vector<vx::MenuRecord> level;
        EXPECT_FALSE(vx::ReadMenuRecords(cursor, part.data() + part.size(), level)) << cut;
        EXPECT_LE(cursor, part.data() + part.size());
    }
    // Endless nesting is refused, not followed.
    std::vector<unsigned char> deep;
    for (int i = 0; i < 100; ++i)
        Put(deep, -1, "d", 1);
    const unsigned char* cursor = deep.data();
    std::vector<vx::MenuRecord> level;
    EXPECT_FALSE(vx::ReadMenuRecords(cursor, deep.data() + deep.size(), level));
}

} // namespace
