// Test source: pushes a prepared list of samples (bytes and sync-point flag)
// of one media type, at 1/30 s per sample, then ends the stream.
#pragma once

#include <streams.h>

#include <vector>

struct ScrTestSample
{
    std::vector<BYTE> data;
    bool sync;
};

class CScrTestSource : public CSource
{
public:
    // The caller holds one reference; Release deletes it.
    static CScrTestSource* Create(const CMediaType& type, std::vector<ScrTestSample> samples);

private:
    CScrTestSource(const CMediaType& type, std::vector<ScrTestSample> samples, HRESULT* phr);
};

class CScrTestSourceStream : public CSourceStream
{
public:
    CScrTestSourceStream(CSource* pFilter, const CMediaType& type, std::vector<ScrTestSample> samples, HRESULT* phr);

    HRESULT GetMediaType(CMediaType* pmt) override;
    HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pRequest) override;
    HRESULT FillBuffer(IMediaSample* pSample) override;
    HRESULT OnThreadStartPlay() override;

private:
    CMediaType m_type;
    std::vector<ScrTestSample> m_samples;
    size_t m_next;
};
