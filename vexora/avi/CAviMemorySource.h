// An AVI file held in memory (tests, the fuzz target): reads straight from the caller's bytes,
// which outlive the source.
#pragma once

#include "CAviByteSource.h"

class CAviMemorySource : public CAviByteSource
{
public:
    CAviMemorySource(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    uint64_t Size() const override { return m_size; }
    bool Read(uint64_t position, void* buffer, size_t size) override;

private:
    const uint8_t* m_data;
    size_t m_size;
};
