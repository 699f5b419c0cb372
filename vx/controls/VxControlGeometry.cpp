/*
 * Scales integers with rounding, using 64 bits so that the product of two ints cannot overflow.
 */
#include "VxControlGeometry.h"

#include <climits>
#include <cstdint>

namespace vx {

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    std::int64_t product = static_cast<std::int64_t>(a) * b;
    std::int64_t divisor = c;
    if (divisor < 0)
    {
        product = -product;
        divisor = -divisor;
    }
    // Half the divisor is added away from zero before the truncating division: -7 * 1 / 2 gives
    // (-7 - 1) / 2 = -4.
    std::int64_t half = divisor / 2;
    std::int64_t result = product >= 0 ? (product + half) / divisor : (product - half) / divisor;
    if (result > INT_MAX || result < INT_MIN)
        return -1;
    return static_cast<int>(result);
}

} // namespace vx
