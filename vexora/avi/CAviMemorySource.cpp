/*
 * Serves each read whole or not at all.
 */
#include "CAviMemorySource.h"

#include <cstring>

bool CAviMemorySource::Read(uint64_t position, void* buffer, size_t size)
{
    // Subtracting avoids overflow in position + size.
    if (position > m_size || size > m_size - position)
    {
        return false;
    }
    if (size != 0)
    {
        std::memcpy(buffer, m_data + position, size);
    }
    return true;
}
