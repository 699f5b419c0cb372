// A test filter set between two others: it passes every sample on unchanged, with its times and
// flags, and counts the bytes that passed, so that a test of a live stream waits until the
// stream has delivered what the test measures.
#pragma once

#include <streams.h>

#include "ComPtr.h"

class CByteCounter : public CTransformFilter
{
public:
    // Makes a counter whose one reference `holder` takes; the counter, or NULL.
    static CByteCounter* Create(ComPtr<IBaseFilter>& holder);

    IBaseFilter* Filter() { return this; }
    // The bytes passed on since the counter was made.
    LONGLONG Bytes();

    HRESULT CheckInputType(const CMediaType* mtIn) override;
    HRESULT CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) override;
    HRESULT DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pProp) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;
    HRESULT Transform(IMediaSample* pIn, IMediaSample* pOut) override;

private:
    CByteCounter();

    CCritSec m_csBytes;
    LONGLONG m_bytes;
};
