// Where the AVI reader reads from: a length and reads at 64-bit positions. A read that
// reaches past the end fails; the reader never asks for one after checking the length.
#pragma once

#include <cstddef>
#include <cstdint>

class CAviByteSource
{
public:
    virtual ~CAviByteSource() = default;

    virtual uint64_t Size() const = 0;
    virtual bool Read(uint64_t position, void* buffer, size_t size) = 0;
};
