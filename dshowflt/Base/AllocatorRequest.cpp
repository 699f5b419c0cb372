/*
 * Turns a count and a size into an allocator request, then judges the grant and not just the
 * call's result; the 64-bit variant checks the range of its size before narrowing it.
 */
#include "AllocatorRequest.h"

HRESULT RequestAllocatorBuffers(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pRequest, long buffers, long bytes)
{
    if (pAlloc == NULL || pRequest == NULL)
    {
        return E_POINTER;
    }
    pRequest->cBuffers = buffers;
    pRequest->cbBuffer = bytes;
    if (pRequest->cbAlign == 0)
    {
        pRequest->cbAlign = 1;
    }
    ALLOCATOR_PROPERTIES actual = {};
    const HRESULT hr = pAlloc->SetProperties(pRequest, &actual);
    if (FAILED(hr))
    {
        return hr;
    }
    // Asked for 4 buffers of 1000 bytes, a grant of 1 by 1000 passes and one of 4 by 999 fails.
    return actual.cBuffers < 1 || actual.cbBuffer < bytes ? E_FAIL : S_OK;
}

HRESULT RequestAllocatorBuffer(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pRequest, ULONGLONG bytes)
{
    if (bytes == 0 || bytes > 0x7FFFFFFF)
    {
        return E_FAIL;
    }
    return RequestAllocatorBuffers(pAlloc, pRequest, 1, static_cast<long>(bytes));
}
