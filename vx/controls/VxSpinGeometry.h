// The spin control's arithmetic: its three zones, the arrows drawn on its buttons, the value of
// a drag of the middle zone, the accelerating auto-repeat, the jump of a double click, and the
// value combo's text limit.
#pragma once

#include <vector>

namespace vx {

// The middle zone [m1, m2] along a control of length L: zones of 5 pixels with the drag zone,
// of 1 without, then the middle shrinks from both sides to at most one zone.
struct SpinZones
{
    int m1;
    int m2;
};
SpinZones SpinLayout(int length, bool dragZone);

// One line of an arrow: at `along` on the control's axis, covering [from, to) across it.
struct ArrowLine
{
    int along;
    int from;
    int to;
};
// The arrow of a button that starts at p0 and is n long on a control w broad; the first button
// points to smaller coordinates, the second to larger ones.
std::vector<ArrowLine> SpinArrow(int breadth, int p0, int n, bool firstButton);

// A drag of the middle zone.
struct SpinDrag
{
    int mapping; // 0 one unit per pixel, 1 proportional to the screen
    bool horizontal;
    int pressCoord; // screen coordinate of the press along the axis
    int screenSize; // the screen's size along the axis
    int startPos;
    int rangeMin;
    int rangeMax;

    // delta: pixels moved since the press, positive to the right (horizontal) or upwards.
    int Value(int delta) const;
};

// The auto-repeat while an arrow is held: each tick tells whether to step and which interval
// the timer runs at from then on (0: keep it).
class SpinRepeat
{
public:
    static const unsigned kFirstInterval = 800;
    struct Tick
    {
        bool step;
        unsigned interval;
    };
    Tick OnTick();
    int Phase() const { return m_phase; }

private:
    int m_phase = 0;
    int m_count = 0;
};

// The position after a double click on the middle zone.
int SpinDoubleClickJump(int position, int rangeMin, int rangeMax);

// The value combo's edit limit for its range.
int ValueComboTextLimit(int rangeMin, int rangeMax);

} // namespace vx
