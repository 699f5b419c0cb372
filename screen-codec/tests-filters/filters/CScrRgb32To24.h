// Test converter: 32-bit RGB video in, 24-bit RGB video of the same picture
// out (the fourth byte of each pixel dropped), for displays whose capture
// comes out at 32 bits.
#pragma once

#include <streams.h>

class CScrRgb32To24 : public CTransformFilter
{
public:
    // The caller holds one reference; Release deletes it.
    static CScrRgb32To24* Create();

    HRESULT CheckInputType(const CMediaType* mtIn) override;
    HRESULT CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) override;
    HRESULT DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pProp) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;
    HRESULT Transform(IMediaSample* pIn, IMediaSample* pOut) override;

private:
    explicit CScrRgb32To24(HRESULT* phr);
    const BITMAPINFOHEADER& InputHeader();
};
