// Builds RIFF chunks in memory, little-endian: fields are appended, and a chunk opened with
// Begin gets its size filled in (and its pad byte added) by End.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

typedef uint32_t FourCC;

constexpr FourCC MakeFourCC(char a, char b, char c, char d)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) | (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}

class CChunkBuilder
{
public:
    void U8(uint8_t v) { m_bytes.push_back(v); }
    void U16(uint16_t v);
    void U32(uint32_t v);
    void U64(uint64_t v);
    void Bytes(const void* data, size_t size);
    void Zeros(size_t count) { m_bytes.insert(m_bytes.end(), count, 0); }

    // Opens a chunk (or, with a list type, a LIST/RIFF chunk); returns its position.
    size_t Begin(FourCC id);
    size_t BeginList(FourCC id, FourCC listType);
    void End(size_t chunk);

    // Overwrites a 32-bit field at a position already written.
    void PatchU32(size_t position, uint32_t v);

    size_t Size() const { return m_bytes.size(); }
    const std::vector<uint8_t>& Data() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};
