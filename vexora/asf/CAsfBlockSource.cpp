/*
 * Serves reads by copying out of one held block, moving to the next block when a read crosses a
 * boundary. Read drives Hold, and both rely on m_start and m_held describing what m_block
 * contains.
 */
#include "CAsfBlockSource.h"

#include <algorithm>
#include <cstring>

bool CAsfBlockSource::Read(uint64_t position, void* buffer, size_t size)
{
    const uint64_t fileSize = m_file.Size();
    if (position > fileSize || size > fileSize - position)
    {
        return false;
    }
    auto* out = static_cast<uint8_t*>(buffer);
    uint64_t at = position;
    uint64_t left = size;
    while (left > 0)
    {
        const uint64_t start = at - at % kBlockBytes;
        // Eight bytes asked at 0x1FFFFC take four from the block at 0x100000, then four from the
        // block at 0x200000.
        if ((start != m_start || m_held == 0) && !Hold(start))
        {
            return m_file.Read(at, out, static_cast<size_t>(left));
        }
        const uint64_t offset = at - m_start;
        if (offset >= m_held)
        {
            return m_file.Read(at, out, static_cast<size_t>(left));
        }
        const uint64_t count = std::min(left, m_held - offset);
        std::memcpy(out, m_block.data() + offset, static_cast<size_t>(count));
        out += count;
        at += count;
        left -= count;
    }
    return true;
}

bool CAsfBlockSource::Hold(uint64_t start)
{
    // Dropped first, because a failed read may leave m_block half overwritten.
    m_held = 0;
    const uint64_t bytes = std::min(kBlockBytes, m_file.Size() - start);
    m_block.resize(static_cast<size_t>(kBlockBytes));
    if (!m_file.Read(start, m_block.data(), static_cast<size_t>(bytes)))
    {
        return false;
    }
    m_start = start;
    m_held = bytes;
    return true;
}
