// The buffer negotiation every output pin ends with: ask the allocator for a number of buffers of
// a size, and accept what it grants only when at least one buffer of the whole size came back.
#pragma once

#include "BasePlatform.h"

// Sets the request's count and size (and an alignment of 1 where the peer asked for none), asks
// the allocator, and fails with E_FAIL when fewer than one buffer or smaller buffers were granted.
HRESULT RequestAllocatorBuffers(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pRequest, long buffers, long bytes);
// The same for one buffer of a size worked out in 64 bits: E_FAIL for a size of 0 or one that a
// buffer size (a long) cannot hold.
HRESULT RequestAllocatorBuffer(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pRequest, ULONGLONG bytes);
