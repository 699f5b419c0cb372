/*
 * Splits each wider integer into halves, low half first, down to single bytes, so the output is
 * little-endian on every host.
 */
#include "CChunkBuilder.h"

void CChunkBuilder::U16(uint16_t v)
{
    U8(static_cast<uint8_t>(v));
    U8(static_cast<uint8_t>(v >> 8));
}

void CChunkBuilder::U32(uint32_t v)
{
    U16(static_cast<uint16_t>(v));
    U16(static_cast<uint16_t>(v >> 16));
}

void CChunkBuilder::U64(uint64_t v)
{
    U32(static_cast<uint32_t>(v));
    U32(static_cast<uint32_t>(v >> 32));
}

void CChunkBuilder::Bytes(const void* data, size_t size)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), p, p + size);
}

size_t CChunkBuilder::Begin(FourCC id)
{
    const size_t at = m_bytes.size();
    U32(id);
    U32(0);
    return at;
}

size_t CChunkBuilder::BeginList(FourCC id, FourCC listType)
{
    const size_t at = Begin(id);
    U32(listType);
    return at;
}

void CChunkBuilder::End(size_t chunk)
{
    // The stored size leaves out the 8-byte header and the pad byte: a chunk begun at 12 in a
    // buffer of 25 bytes stores 5 and gets one pad byte. Inner chunks must be ended before the one
    // around them.
    const size_t size = m_bytes.size() - chunk - 8;
    PatchU32(chunk + 4, static_cast<uint32_t>(size));
    if (size & 1)
    {
        U8(0);
    }
}

void CChunkBuilder::PatchU32(size_t position, uint32_t v)
{
    for (int i = 0; i < 4; i++)
    {
        m_bytes[position + i] = static_cast<uint8_t>(v >> (8 * i));
    }
}
