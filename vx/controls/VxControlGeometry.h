// Integer helpers shared by the controls' geometry: a rectangle that builds on every tree and
// the rounding multiply-divide of the platform.
#pragma once

namespace vx {

struct Box
{
    int left;
    int top;
    int right;
    int bottom;
    bool operator==(const Box& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// a * b / c rounded half away from zero in 64 bits; -1 when c is 0 or the result overflows.
int MulDiv(int a, int b, int c);

} // namespace vx
