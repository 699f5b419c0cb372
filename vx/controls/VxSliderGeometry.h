// The selection slider's geometry over its client rectangle C and channel K: where a value
// stands, the thumb and the two selection markers, the value under a point, the part under a
// point and where the ticks go. Horizontal sliders measure along x with the markers under the
// channel; vertical ones along y with the markers right of it.
#pragma once

#include <vector>

#include "VxControlGeometry.h"

namespace vx {

enum SliderPart
{
    SliderThumb = 0,
    SliderSelStart = 1,
    SliderSelEnd = 2,
    SliderBothMarkers = 3,
    SliderNoPart = 4
};

struct SliderGeometry
{
    Box client;
    Box channel;
    int rangeMin;
    int rangeMax;
    bool vertical;

    int Coordinate(int value) const;
    Box ThumbRect(int position) const;
    Box MarkerRect(int value) const;
    // The value under a point while dragging: the range's ends outside the channel.
    int ValueFromPoint(int x, int y) const;
    // The value under a press on the channel, unbounded (the track bar clamps it).
    int ValueFromPress(int x, int y) const;
    SliderPart HitTest(int x, int y, int position, bool selectionMode, int selStart, int selEnd) const;

    // One tick: its offset along the channel and the span across it.
    struct Tick
    {
        int along;
        int from;
        int to;
    };
    std::vector<Tick> Ticks(int count) const;

private:
    int ThumbWidth() const;
};

} // namespace vx
