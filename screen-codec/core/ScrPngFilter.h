// The row filter the PNG writer library picks for a row of 24-bit pixels
// when it may use all five: the one whose filtered bytes, bytes from 128 up
// counted as negative, add up to the least; the earlier of equal ones.
// Worked out in one pass so that the library only has to apply it.
#pragma once

#include <cstddef>
#include <cstdint>

enum class ScrPngFilter : uint8_t
{
    None,
    Sub,
    Up,
    Average,
    Paeth
};

// `previous` is the row above; `bytes` counts the pixel bytes of each.
ScrPngFilter ScrChoosePngFilter(const uint8_t* row, const uint8_t* previous, size_t bytes);
