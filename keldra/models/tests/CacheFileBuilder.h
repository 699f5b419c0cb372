// The bytes of a thumbnail cache file laid out field by field, independently of the cache's own
// writer, so that a test can compare the writer with them, damage any field, or cut the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CacheFileBuilder
{
public:
    CacheFileBuilder(const std::string& signature, const std::string& folder)
    {
        PutString(signature);
        PutString(folder);
    }

    // Appends a record of a width x height picture whose pixel bytes count up from `seed`;
    // returns the record's offset.
    size_t AddRecord(const std::string& name, int64_t time, uint32_t width, uint32_t height, uint8_t seed = 0)
    {
        const size_t start = m_bytes.size();
        PutU64(0);
        PutU64(0);
        PutString(name);
        PutU64(static_cast<uint64_t>(time));
        const size_t picture = m_bytes.size();
        const uint32_t rowBytes = (width * 3 + 3) & ~3u;
        PutU32(width);
        PutU32(height);
        PutU32(rowBytes * height);
        for (uint32_t i = 0; i < rowBytes * height; ++i)
        {
            m_bytes.push_back(static_cast<uint8_t>(seed + i));
        }
        SetU64(start, m_bytes.size());
        SetU64(start + 8, picture);
        return start;
    }

    // A record header that promises a name of `length` bytes and ends there.
    size_t AddRecordWithNameLength(uint32_t length)
    {
        const size_t start = m_bytes.size();
        PutU64(start + 64);
        PutU64(start + 32);
        m_bytes.push_back(0xFF);
        m_bytes.push_back(0xFF);
        m_bytes.push_back(0xFF);
        PutU32(length);
        return start;
    }

    void SetU64(size_t offset, uint64_t value)
    {
        for (int i = 0; i < 8; ++i)
        {
            m_bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
        }
    }
    void Cut(size_t length) { m_bytes.resize(length); }

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    size_t Size() const { return m_bytes.size(); }

private:
    // Archive strings: a one-byte length below 255, else 0xFF and a two-byte length.
    void PutString(const std::string& text)
    {
        if (text.size() < 0xFF)
        {
            m_bytes.push_back(static_cast<uint8_t>(text.size()));
        }
        else
        {
            m_bytes.push_back(0xFF);
            m_bytes.push_back(static_cast<uint8_t>(text.size()));
            m_bytes.push_back(static_cast<uint8_t>(text.size() >> 8));
        }
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    }
    void PutU32(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
        {
            m_bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        }
    }
    void PutU64(uint64_t value)
    {
        for (int i = 0; i < 8; ++i)
        {
            m_bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        }
    }

    std::vector<uint8_t> m_bytes;
};
