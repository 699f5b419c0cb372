// Whether a caller's block of memory may be read, or written, whole: asked of the virtual memory
// manager region by region instead of touching the block and catching the fault, so a block that
// runs into a page the process may not use is refused without any fault (and a guard page on the
// way is not spent).
#pragma once

#include <cstddef>

bool K_IsReadableMemory(const void* pMem, size_t size);
bool K_IsWritableMemory(void* pMem, size_t size);
