// Test transform on CTransformFilter: copies RGB24 video from input to output.
#pragma once

#include <streams.h>

// CTransformFilter drives the overrides: type checks and GetMediaType while connecting,
// DecideBufferSize once the output type is agreed, Transform for the samples. The constructor is
// private, so instances come from CreateInstance. StartCount reports the StartStreaming calls.
class CTestCopyTransform : public CTransformFilter
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);

    HRESULT CheckInputType(const CMediaType* mtIn) override;
    HRESULT CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) override;
    HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProp) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;
    HRESULT Transform(IMediaSample* pIn, IMediaSample* pOut) override;

    LONG StartCount() const { return m_starts; }

protected:
    HRESULT StartStreaming() override;

private:
    explicit CTestCopyTransform(LPUNKNOWN pUnk);

    LONG m_starts;
};
