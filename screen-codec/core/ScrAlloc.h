// The codec's allocation shims: the PNG writer contexts and the PNG and
// deflate libraries' own allocations come from the codec object's recycling
// pool through these three calls.
#pragma once

#include <cstddef>

class CScrBlockPool;

// `bytes` bytes (contents undefined), or null.
void* ScrMalloc(CScrBlockPool* pool, size_t bytes);
// Gives a block of ScrMalloc or ScrCalloc back; null is ignored.
void ScrFree(CScrBlockPool* pool, void* block);
// `count` x `bytes` zero-filled bytes, or null (also when the product overflows).
void* ScrCalloc(CScrBlockPool* pool, size_t count, size_t bytes);
