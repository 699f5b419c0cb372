// A test filter set between two others: it passes every sample and the end of stream on
// unchanged, with their times and flags, and counts the bytes and the ends of stream that went
// by, so that a test waits until a stream has delivered what the test measures.
#pragma once

#include <streams.h>

#include "ComPtr.h"

class CStreamCounter : public CTransformFilter
{
public:
    // Makes a counter whose one reference `holder` takes; the counter, or NULL.
    static CStreamCounter* Create(ComPtr<IBaseFilter>& holder);

    IBaseFilter* Filter() { return this; }
    // The bytes passed on since the counter was made.
    LONGLONG Bytes();
    // The ends of stream passed on (each one delivered downstream before it counts).
    LONG EndsOfStream() const { return m_endsOfStream; }

    HRESULT CheckInputType(const CMediaType* mtIn) override;
    HRESULT CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) override;
    HRESULT DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pProp) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;
    HRESULT Transform(IMediaSample* pIn, IMediaSample* pOut) override;
    HRESULT EndOfStream() override;

private:
    CStreamCounter();

    CCritSec m_csBytes;
    LONGLONG m_bytes;
    volatile LONG m_endsOfStream;
};
