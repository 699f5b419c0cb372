/*
 * Converts between slider values and client pixels, and derives the thumb, markers and ticks from
 * the same scale. Drawing positions come from Coordinate, and hit testing uses the very rectangles
 * that ThumbRect and MarkerRect give, so what is clicked matches what they describe. The free
 * margins between channel and client set the sizes. Nothing is cached, so a changed rectangle or
 * range takes effect on the next call.
 */
#include "VxSliderGeometry.h"

#include <algorithm>

namespace vx {

// Scales the value's share of the range to the channel's length: with a channel from 10 to 110 and
// a range of 0 to 50, value 25 stands at 10 + 25 * 100 / 50 = 60.
int SliderGeometry::Coordinate(int value) const
{
    if (vertical)
        return channel.top + MulDiv(value - rangeMin, channel.bottom - channel.top, rangeMax - rangeMin);
    return channel.left + MulDiv(value - rangeMin, channel.right - channel.left, rangeMax - rangeMin);
}

// Twice the smaller end margin less 2, so a thumb centred on either end of the channel stays
// inside the client. With a client of 0 to 120 and a channel of 10 to 110 the width is 18, and the
// thumb spans 1 to 19 at the minimum and 101 to 119 at the maximum.
int SliderGeometry::ThumbWidth() const
{
    if (vertical)
        return std::min(2 * (channel.top - client.top) - 2, 2 * (client.bottom - channel.bottom) - 2);
    return std::min(2 * (channel.left - client.left) - 2, 2 * (client.right - channel.right) - 2);
}

Box SliderGeometry::ThumbRect(int position) const
{
    int w = ThumbWidth();
    int start = Coordinate(position) - w / 2;
    if (vertical)
        return Box{client.left + 3, start, channel.right, start + w};
    return Box{start, client.top + 3, start + w, channel.bottom};
}

Box SliderGeometry::MarkerRect(int value) const
{
    int depth = vertical ? client.right - channel.right - 3 : client.bottom - channel.bottom - 3;
    // Capped at the thumb's width so that a marker at either end of the range also stays inside
    // the client.
    int size = std::min(depth, ThumbWidth());
    int start = Coordinate(value) - size / 2;
    if (vertical)
        return Box{channel.right + 1, start, channel.right + 1 + depth, start + size};
    return Box{start, channel.bottom + 1, start + size, channel.bottom + 1 + depth};
}

int SliderGeometry::ValueFromPoint(int x, int y) const
{
    int p = vertical ? y : x;
    int low = vertical ? channel.top : channel.left;
    int high = vertical ? channel.bottom : channel.right;
    if (p < low)
        return rangeMin;
    if (p > high)
        return rangeMax;
    // Rounds to the nearest value: x = 61 on a channel from 10 to 110 with a range of 0 to 50
    // gives 51 * 50 / 100 = 25.5, so 26.
    return rangeMin + MulDiv(p - low, rangeMax - rangeMin, high - low);
}

// The same scale without the end checks: with that channel and range, x = 0 gives -5.
int SliderGeometry::ValueFromPress(int x, int y) const
{
    if (vertical)
        return rangeMin + MulDiv(y - channel.top, rangeMax - rangeMin, channel.bottom - channel.top);
    return rangeMin + MulDiv(x - channel.left, rangeMax - rangeMin, channel.right - channel.left);
}

SliderPart SliderGeometry::HitTest(int x, int y, int position, bool selectionMode, int selStart, int selEnd) const
{
    if (ThumbRect(position).Contains(x, y))
        return SliderThumb;
    if (!selectionMode)
        return SliderNoPart;
    bool inStart = MarkerRect(selStart).Contains(x, y);
    bool inEnd = MarkerRect(selEnd).Contains(x, y);
    // Markers at equal or close values overlap, so the caller is told of both and has to choose
    // between them.
    if (inStart && inEnd)
        return SliderBothMarkers;
    if (inStart)
        return SliderSelStart;
    if (inEnd)
        return SliderSelEnd;
    return SliderNoPart;
}

std::vector<SliderGeometry::Tick> SliderGeometry::Ticks(int count) const
{
    std::vector<Tick> ticks;
    // Also keeps the division by count - 1 below from dividing by zero.
    if (count < 2)
        return ticks;
    int length = vertical ? channel.bottom - channel.top : channel.right - channel.left;
    // The step is truncated, so the last tick may fall short of the channel's end: length 100 with
    // 4 ticks gives 0, 33, 66 and 99.
    int step = length / (count - 1);
    // A vertical channel of even length puts its ticks one pixel lower.
    int shift = vertical && length % 2 == 0 ? 1 : 0;
    int edge = vertical ? channel.right : channel.bottom;
    double free = vertical ? client.right - channel.right : client.bottom - channel.bottom;
    // Ticks cover the second quarter of the free space beside the channel: with 20 free pixels
    // they run from 5 to 10 past its edge.
    int from = static_cast<int>(edge + free * 0.25);
    int to = static_cast<int>(from + free * 0.25);
    int origin = vertical ? channel.top : channel.left;
    for (int i = 0; i < count; ++i)
        ticks.push_back(Tick{origin + i * step + shift, from, to});
    return ticks;
}

} // namespace vx
