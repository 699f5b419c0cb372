/*
 * Asks the input sample first; if that fails, *ppOut stays untouched.
 */
#include "TransformBuffers.h"

HRESULT TransformBuffers(IMediaSample* pIn, IMediaSample* pOut, BYTE** ppIn, BYTE** ppOut)
{
    const HRESULT hr = pIn->GetPointer(ppIn);
    if (FAILED(hr))
    {
        return hr;
    }
    return pOut->GetPointer(ppOut);
}
