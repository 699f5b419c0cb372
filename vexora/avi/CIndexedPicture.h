// The picture of an 8-bit stream the AVI source delivers as 24-bit RGB (IsDecodedIndexedStream):
// its indexes, which a run-length frame changes where it reaches and an uncompressed frame
// replaces, and the colour table in effect, the format's changed by the stream's palette changes
// up to the frame. Decoding starts from a cleared picture (every index 0) at the stream's start or
// after Restart, and each frame after it is decoded onto the picture the one before left, key
// frame or not: a run-length frame that skips pixels leaves them as they were. Rows of both
// pictures are padded to whole 32-bit words; the 24-bit one is bottom-up whatever way the stream's
// rows run. Platform-neutral, so the media fuzz target decodes a file's frames as the source does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "AviStream.h"
#include "CAviByteSource.h"

class CIndexedPicture
{
public:
    // Takes the stream's picture and colour table (the stream checked by IsOfferableStream and
    // IsDecodedIndexedStream); false for any other stream, or when its picture cannot be had.
    bool Open(const AviStream& stream);
    // Back to the stream's start: every index 0, the format's own colour table.
    void Restart();
    // The frame decoding starts from, after Restart, to reach frame `frame`'s picture: the frame
    // itself for uncompressed pictures, which every frame holds whole; for run-length ones the key
    // frame at or before it that holds data, or the first frame where the stream's key flags are
    // not known (a walk of the lists marks every frame key).
    size_t FirstFrameToDecode(size_t frame) const;
    // The most bytes of a chunk a frame is decoded from: a run-length frame that codes every pixel
    // on its own, or the uncompressed picture; what lies past them is no part of the frame.
    uint64_t MostFrameBytes() const;
    // Decodes frame `frame` (its chunk's data) onto the picture, with the colours of the palette
    // changes before it read from `file`: false, with the indexes as far as the frame went, for
    // data that is not a whole frame of the picture.
    bool Decode(CAviByteSource& file, uint64_t frame, const uint8_t* data, size_t size);
    // The 24-bit picture's bytes, and the picture written there.
    uint64_t Rgb24Bytes() const { return m_rgbStride * m_height; }
    void WriteRgb24(uint8_t* rgb) const;

private:
    const AviStream* m_stream = nullptr;
    bool m_runLength = false;
    bool m_topDown = false;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    size_t m_indexStride = 0;
    size_t m_rgbStride = 0;
    std::vector<uint8_t> m_indexes;
    std::vector<uint8_t> m_table;
    size_t m_nextChange = 0;
};
