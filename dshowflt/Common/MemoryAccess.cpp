/*
 * Tests whether a block of memory may be read or written by asking the system for page
 * protections, without touching the memory.
 */
#include "MemoryAccess.h"

#include <windows.h>

#include <cstdint>

namespace {

const DWORD kReadable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE |
                        PAGE_EXECUTE_WRITECOPY;
// Copy-on-write pages count as writable: a write to one gives the process its own copy.
const DWORD kWritable = PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;

// Whether every page of the block is committed with one of the protections and is no guard page.
bool AllPagesAllow(const void* pMem, size_t size, DWORD allowed)
{
    // An empty block passes, even with a null pointer.
    if (size == 0)
        return true;
    const uintptr_t start = reinterpret_cast<uintptr_t>(pMem);
    // A sum below start means the block would wrap past the end of the address space.
    if (pMem == nullptr || start + size < start)
        return false;
    const uintptr_t end = start + size;
    uintptr_t at = start;
    while (at < end)
    {
        MEMORY_BASIC_INFORMATION region = {};
        if (::VirtualQuery(reinterpret_cast<const void*>(at), &region, sizeof region) == 0)
            return false;
        if (region.State != MEM_COMMIT || (region.Protect & (PAGE_GUARD | PAGE_NOACCESS)) != 0 ||
            (region.Protect & allowed) == 0)
            return false;
        // One query covers a run of like pages. A block from 0x1FF0 to 0x2010 whose first region
        // ends at 0x2000 needs a second query there.
        const uintptr_t regionEnd = reinterpret_cast<uintptr_t>(region.BaseAddress) + region.RegionSize;
        if (regionEnd <= at)
            return false;
        at = regionEnd;
    }
    return true;
}

} // namespace

bool K_IsReadableMemory(const void* pMem, size_t size)
{
    return AllPagesAllow(pMem, size, kReadable);
}

bool K_IsWritableMemory(void* pMem, size_t size)
{
    return AllPagesAllow(pMem, size, kWritable);
}
