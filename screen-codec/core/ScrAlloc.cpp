/*
 * Forwards allocations to the caller's pool, which must not be null; only the zero-filling call
 * adds work.
 */
#include "ScrAlloc.h"

#include "ScrBlockPool.h"

#include <cstdint>
#include <cstring>

void* ScrMalloc(CScrBlockPool* pool, size_t bytes)
{
    return pool->Take(bytes);
}

void ScrFree(CScrBlockPool* pool, void* block)
{
    pool->Give(block);
}

void* ScrCalloc(CScrBlockPool* pool, size_t count, size_t bytes)
{
    // Dividing avoids computing a product that could wrap.
    if (bytes != 0 && count > SIZE_MAX / bytes)
        return nullptr;
    void* block = pool->Take(count * bytes);
    if (block)
        std::memset(block, 0, count * bytes);
    return block;
}
