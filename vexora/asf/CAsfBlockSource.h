// Reads a file's media objects a large block at a time: a read is served from the aligned block
// of `kBlockBytes` that holds it, read whole from the file when the read first reaches it, so a
// run through the data object costs one file read per block instead of one per payload. A read
// that the block cannot serve (the file shorter than its length said, a failing read) goes to the
// file as it is asked. The file outlives this object, which is used by one thread at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "CAviByteSource.h"

class CAsfBlockSource : public CAviByteSource
{
public:
    // As the sample table is read.
    static constexpr uint64_t kBlockBytes = 1u << 20;

    explicit CAsfBlockSource(CAviByteSource& file) : m_file(file) {}

    uint64_t Size() const override { return m_file.Size(); }
    bool Read(uint64_t position, void* buffer, size_t size) override;

private:
    // Makes the block starting at `start` the held one; false when the file cannot give it.
    bool Hold(uint64_t start);

    CAviByteSource& m_file;
    std::vector<uint8_t> m_block;
    uint64_t m_start = 0;
    // Bytes of the held block; none before the first read.
    uint64_t m_held = 0;
};
