// One output pin of the toolkit's ASF source: delivers its stream's media objects in order from
// its worker thread, each gathered from its payloads, with its presentation time (the stop is
// the next object's time for video, the bytes' length for audio) and its key flag as the sync
// point. A run starts at the segment's start: video at the key frame before it, found through
// the file's index when it has one (the frames before the start go as preroll), audio at the
// object that holds it. The positioning is the AVI source's (CSeekingSourceStream). Objects are
// read out of large blocks of the file the pin holds (CAsfBlockSource), not payload by payload.
#pragma once

#include <streams.h>

#include "CAsfBlockSource.h"
#include "CAsfReader.h"
#include "CAviByteSource.h"
#include "CSeekingSourceStream.h"

class CAsfSourceStream : public CSeekingSourceStream
{
public:
    // `file` and `reader` belong to the filter and outlive the pin; `readLock` guards reads.
    CAsfSourceStream(CSource* pFilter, LPCWSTR pName, const CAsfReader& reader, size_t stream, const CMediaType& type,
                     CAviByteSource& file, CCritSec& readLock, HRESULT* phr);

    HRESULT GetMediaType(CMediaType* pMediaType) override;
    HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pRequest) override;

protected:
    void SeekTo(REFERENCE_TIME start) override;
    HRESULT FillBuffer(IMediaSample* pSample) override;

private:
    bool IsAudio() const { return *m_type.Type() == MEDIATYPE_Audio; }
    // Where object `index` stops playing.
    REFERENCE_TIME StopTime(size_t index) const;

    const CAsfReader& m_reader;
    const size_t m_stream;
    const std::vector<AsfSample>& m_samples;
    const CMediaType m_type;
    CAsfBlockSource m_blocks;
    CCritSec& m_readLock;
    size_t m_next;
    // The first video object shown in this segment, and whether the next sample opens it.
    size_t m_firstShown;
    bool m_segmentOpening;
};
