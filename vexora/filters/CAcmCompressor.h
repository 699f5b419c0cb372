// Audio compressor over ACM: takes PCM and delivers the format that the codec of the chosen
// format tag (IMA ADPCM by default) suggests for it. A type it cannot convert is refused at
// connection. Input samples are coded in whole codec blocks (CAcmStreamEncoder); a tail is
// held for the next sample and, at end of stream, padded to one last block. Output samples
// carry whole blocks, stamped from the count of blocks delivered after the first input time.
#pragma once

#include <streams.h>

#include <vector>

#include "CAcmStreamEncoder.h"

class CAcmCompressor : public CTransformFilter
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);

    // The format tag to compress to; taken while the input is not connected.
    HRESULT SetFormatTag(WORD formatTag);
    WORD FormatTag();

    HRESULT CheckInputType(const CMediaType* mtIn) override;
    HRESULT CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) override;
    HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProp) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;

    HRESULT Receive(IMediaSample* pSample) override;
    HRESULT EndOfStream() override;
    HRESULT EndFlush() override;

protected:
    HRESULT StartStreaming() override;
    HRESULT StopStreaming() override;

private:
    explicit CAcmCompressor(LPUNKNOWN pUnk);

    HRESULT OutputFormat(const CMediaType* mtIn, std::vector<uint8_t>& format);
    HRESULT DeliverBlocks(const std::vector<uint8_t>& coded);

    WORD m_formatTag;
    CAcmStreamEncoder m_encoder;
    std::vector<uint8_t> m_coded;
    bool m_haveStart;
    REFERENCE_TIME m_firstStart;
    LONGLONG m_blocksDelivered;
};
