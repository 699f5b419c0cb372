// Copies an image turning its row order over: bottom-up to top-down and back.
#pragma once

#include <cstddef>

// Source row rows-1 goes to destination row 0, rows-2 to row 1, and so on. The two images
// must not overlap.
void CopyRowsReversed(void* destination, const void* source, size_t bytesPerRow, size_t rows);
