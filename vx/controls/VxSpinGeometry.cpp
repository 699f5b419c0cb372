/*
 * Holds the arithmetic of a spin control: its zones, the lines of its arrows, the value during a
 * drag, the pace of auto-repeat, the double-click target and the text limit of a paired edit. The
 * functions work on plain numbers, and SpinRepeat alone changes state between calls. Sums that
 * could overflow an int are done in 64 bits before the result is narrowed.
 */
#include "VxSpinGeometry.h"

#include <cstdint>
#include <cstdlib>

namespace vx {

SpinZones SpinLayout(int length, bool dragZone)
{
    int zone = dragZone ? 5 : 1;
    SpinZones zones = {zone, length - zone};
    if (length > 3 * zone)
    {
        // Both borders move inwards until the middle is no wider than one zone. Length 40 with a
        // drag zone starts at 5 and 35 and ends at 18 and 22; without one it ends at 20 and 20,
        // leaving no middle.
        while (zones.m2 - zones.m1 > zone)
        {
            ++zones.m1;
            --zones.m2;
        }
    }
    return zones;
}

std::vector<ArrowLine> SpinArrow(int breadth, int p0, int n, bool firstButton)
{
    // The second button mirrors the first, so with an even n the centres differ: n = 10 gives p0 +
    // 5 and p0 + 4.
    int centre = firstButton ? p0 + n / 2 : p0 + n - n / 2 - 1;
    int f = 0;
    int e = 0;
    // Tries ever smaller arrows until one fits between the button's edges. f is the length of the
    // centre line and e the number of lines on either side of it.
    for (int t = 3 * breadth; t > 0; t -= 3)
    {
        f = (t / 4 + 1) / 2;
        // f must have the same parity as breadth, or the line could not be centred exactly.
        if ((breadth - f) % 2 != 0)
            --f;
        e = (f - 1) / 2;
        if (e < 0)
            e = 0;
        if (centre - e > p0 && centre + e < p0 + n - 1)
            break;
    }
    std::vector<ArrowLine> lines;
    int from = (breadth - f) / 2;
    int to = breadth - (breadth - f) / 2;
    lines.push_back(ArrowLine{centre, from, to});
    // The apex lies towards smaller coordinates on the first button, larger on the second.
    int towardApex = firstButton ? -1 : 1;
    // Lines shrink by 2 towards the apex and grow by 2 towards the base. Breadth 16, p0 = 0, n =
    // 10 on the first button gives f = 6 and e = 2: lengths 2, 4, 6, 8, 10 at coordinates 3 to 7.
    // Lines within two pixels of the button's ends are left out.
    for (int k = 1; k <= e; ++k)
    {
        int apexSide = centre + towardApex * k;
        int baseSide = centre - towardApex * k;
        if (apexSide > p0 + 1 && apexSide < p0 + n - 2)
            lines.push_back(ArrowLine{apexSide, from + k, to - k});
        if (baseSide > p0 + 1 && baseSide < p0 + n - 2)
            lines.push_back(ArrowLine{baseSide, from - k, to + k});
    }
    return lines;
}

int SpinDrag::Value(int delta) const
{
    std::int64_t value;
    if (mapping == 0)
    {
        value = static_cast<std::int64_t>(startPos) + delta;
    }
    else if (mapping == 1)
    {
        // Distances to both screen edges, at least one pixel each so that a press on the first
        // or last pixel never divides by zero.
        int toLowEdge = pressCoord < 1 ? 1 : pressCoord;
        int toHighEdge = screenSize - 1 - pressCoord < 1 ? 1 : screenSize - 1 - pressCoord;
        // Horizontally values grow towards the high screen edge, vertically towards the low one,
        // the top.
        int increasing = horizontal ? toHighEdge : toLowEdge;
        int decreasing = horizontal ? toLowEdge : toHighEdge;
        std::int64_t up =
            static_cast<std::int64_t>(delta) * (static_cast<std::int64_t>(rangeMax) - startPos) / increasing;
        std::int64_t down =
            static_cast<std::int64_t>(delta) * (static_cast<std::int64_t>(startPos) - rangeMin) / decreasing;
        // The steeper of the two scales serves both directions, so either end of the range can be
        // reached before the screen ends. Start 20 in 0 to 100, pressed at 300 of 1000
        // horizontally, with delta 350: up is 350 * 80 / 699 = 40, down is 350 * 20 / 300 = 23, so
        // the value is 60.
        value = startPos + (std::llabs(up) >= std::llabs(down) ? up : down);
    }
    else
    {
        return 0;
    }
    if (value < rangeMin)
        value = rangeMin;
    if (value > rangeMax)
        value = rangeMax;
    return static_cast<int>(value);
}

SpinRepeat::Tick SpinRepeat::OnTick()
{
    Tick tick = {m_phase != 0, 0};
    if (m_phase == 0)
        m_phase = 1;
    ++m_count;
    if (m_phase == 1)
    {
        // Counting from 0, the intervals run 140, 130 and so on to 50 at the tenth tick, then 40
        // at the eleventh. Later ticks return 0 as the interval.
        if (m_count > 10)
        {
            m_phase = 2;
            tick.interval = 40;
        }
        else
        {
            tick.interval = static_cast<unsigned>(150 - 10 * m_count);
        }
    }
    return tick;
}

// Goes to the nearer end, or to the opposite one when already at an end. In 0 to 100, 30 goes to
// 0, 0 goes to 100, 100 goes to 0, and the tie at 50 goes to 100.
int SpinDoubleClickJump(int position, int rangeMin, int rangeMax)
{
    bool nearerMin = static_cast<std::int64_t>(position) - rangeMin < static_cast<std::int64_t>(rangeMax) - position;
    if (position != rangeMin && (position == rangeMax || nearerMin))
        return rangeMin;
    return rangeMax;
}

int ValueComboTextLimit(int rangeMin, int rangeMax)
{
    std::int64_t lowMagnitude = std::llabs(static_cast<std::int64_t>(rangeMin));
    std::int64_t highMagnitude = std::llabs(static_cast<std::int64_t>(rangeMax));
    std::int64_t m = highMagnitude > lowMagnitude ? highMagnitude : lowMagnitude;
    int digits = 1;
    for (; m >= 10; m /= 10)
        ++digits;
    // Digits of the larger magnitude, a place for the minus sign if the range goes below zero, and
    // one more: -100 to 50 gives 3 + 1 + 1 = 5.
    return digits + (rangeMin < 0 ? 1 : 0) + 1;
}

} // namespace vx
