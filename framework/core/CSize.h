// A width and a height.
#pragma once

#include "KfwTypes.h"

// Adds constructors and equality to the Win32 SIZE without new members; a default one is 0 by 0.
class CSize : public SIZE
{
public:
    CSize() : SIZE{0, 0} {}
    CSize(int width, int height) : SIZE{width, height} {}
    CSize(const SIZE& size) : SIZE(size) {}

    bool operator==(const SIZE& other) const { return cx == other.cx && cy == other.cy; }
    bool operator!=(const SIZE& other) const { return !(*this == other); }
};
