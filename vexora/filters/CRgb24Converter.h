// Colour converter: takes RGB32, RGB565, RGB555 or 8-bit video with its colour table and
// delivers RGB24, row by row. The output is always bottom-up; a top-down input is turned over on
// the way. Rows of both sides are padded to whole 32-bit words, as in a DIB.
#pragma once

#include <streams.h>

#include "RgbRowConversion.h"

class CRgb24Converter : public CTransformFilter
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);

    HRESULT CheckInputType(const CMediaType* mtIn) override;
    HRESULT CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) override;
    HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProp) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;
    HRESULT Transform(IMediaSample* pIn, IMediaSample* pOut) override;

private:
    explicit CRgb24Converter(LPUNKNOWN pUnk);
};

// The layout of an uncompressed RGB video type this converter takes; FALSE for any other. An
// 8-bit type is taken only with its whole colour table inside its format block.
BOOL RgbLayoutOfType(const CMediaType* pmt, RgbSourceLayout* pLayout);
// The colour table an 8-bit type carries (none for other layouts), read as the platform's renderer
// reads it: at the header's own size (biSize) from its start, with biClrUsed's entries (all 256
// when 0, at most 256); none when the header or the table passes the block.
RgbColourTable RgbColourTableOfType(const CMediaType* pmt);

// A new converter as a filter, holding one reference for the caller.
HRESULT CreateRgb24ConverterFilter(IBaseFilter** ppFilter);
