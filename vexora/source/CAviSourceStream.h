// One output pin of the toolkit's AVI source: delivers its stream's chunks in order from its
// worker thread, each with its time from the stream's time base (a video chunk's from its frame
// number, so a dropped frame leaves its gap; an audio chunk's from the bytes before it) and
// its key flag as the sync point. Zero-sized video chunks (dropped frames) are not delivered: the
// picture before them lasts until the next picture, or until the stream's end after the last.
// A run starts at the segment's start: video at the key frame before the picture shown there, the
// last one at or before it whatever was dropped after it (the frames before that picture go as
// preroll, so a decoder has its reference and the renderer shows none of them), audio at the chunk
// that holds it. An 8-bit picture the source decodes itself (IsDecodedIndexedStream) is delivered
// as its 24-bit RGB picture (CIndexedPicture), each frame in the colours of the palette changes
// before it; the frames it is decoded from before the picture shown at the segment's start are
// decoded there and not delivered, so its first picture is that one, as a renderer that shows the
// first picture it gets needs. A frame that cannot be decoded ends the stream with
// VFW_E_INVALID_FILE_FORMAT.
#pragma once

#include <streams.h>

#include <vector>

#include "AviStream.h"
#include "CAviByteSource.h"
#include "CIndexedPicture.h"
#include "CSeekingSourceStream.h"

class CAviSourceStream : public CSeekingSourceStream
{
public:
    // `file` and `stream` belong to the filter and outlive the pin; `readLock` guards reads.
    CAviSourceStream(CSource* pFilter, LPCWSTR pName, const AviStream& stream, const CMediaType& type,
                     CAviByteSource& file, CCritSec& readLock, HRESULT* phr);

    HRESULT GetMediaType(CMediaType* pMediaType) override;
    HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pRequest) override;

protected:
    void SeekTo(REFERENCE_TIME start) override;
    HRESULT FillBuffer(IMediaSample* pSample) override;

private:
    // The time of a frame number (video) or of a byte count (audio).
    REFERENCE_TIME StreamTime(uint64_t position) const;
    bool IsAudio() const { return *m_type.Type() == MEDIATYPE_Audio; }
    // Decodes the chunk of frame m_next onto the 8-bit picture.
    HRESULT DecodeChunk(const AviChunk& chunk);

    const AviStream& m_stream;
    const CMediaType m_type;
    CAviByteSource& m_file;
    CCritSec& m_readLock;
    // The next chunk to deliver and the audio bytes delivered before it.
    size_t m_next;
    uint64_t m_bytesBefore;
    // The first video chunk shown in this segment, and whether the next sample opens it.
    size_t m_firstShown;
    bool m_segmentOpening;
    // An 8-bit picture decoded here, and the bytes of the chunk it is decoded from.
    CIndexedPicture m_picture;
    bool m_decoded;
    std::vector<uint8_t> m_frame;
};
