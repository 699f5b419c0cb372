/*
 * Copies whole rows, taking the source from its last row upwards.
 */
#include "CopyRowsReversed.h"

#include <cstring>

void CopyRowsReversed(void* destination, const void* source, size_t bytesPerRow, size_t rows)
{
    unsigned char* dst = static_cast<unsigned char*>(destination);
    const unsigned char* src = static_cast<const unsigned char*>(source);
    for (size_t row = 0; row < rows; row++)
    {
        // With 3 rows of 4 bytes, source offsets 8, 4, 0 go to destination offsets 0, 4, 8.
        std::memcpy(dst + row * bytesPerRow, src + (rows - 1 - row) * bytesPerRow, bytesPerRow);
    }
}
