// The recycling pool behind the codec's allocation shims. libpng and deflate
// ask for the same few block sizes for every rectangle they write; the pool
// keeps those blocks between rectangles and frames instead of handing them
// back to the C run-time heap, which on glibc grows and trims the heap with a
// system call for nearly every rectangle. Blocks are grouped in power-of-two
// classes; a class keeps a bounded number of free blocks. The pool is shared
// by the codec's worker threads and takes its lock for every block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

class CScrBlockPool
{
public:
    // Room for the kept blocks is made here, so giving a block back never
    // allocates.
    CScrBlockPool();
    ~CScrBlockPool();
    CScrBlockPool(const CScrBlockPool&) = delete;
    CScrBlockPool& operator=(const CScrBlockPool&) = delete;

    // A block of at least `bytes` bytes (contents undefined), or null.
    void* Take(size_t bytes);
    // Gives back a block of Take; null is ignored.
    void Give(void* block);
    // Frees every kept block; blocks still taken stay valid.
    void Release();

    // Bytes held in kept blocks, ready for reuse.
    size_t KeptBytes() const;
    // For tests: the `count`-th block taken from now on fails (0: none fails).
    void FailTakeAfter(uint32_t count);

private:
    static constexpr int kClasses = 20; // 32 bytes to 16 MiB

    std::vector<void*> m_free[kClasses];
    size_t m_keptBytes = 0;
    uint32_t m_failCountdown = 0;
    mutable std::mutex m_lock;
};
