// What the AVI source reads of a video stream besides its frames' bytes: the colour table in
// effect at a frame, the format's own table changed by every valid palette change placed before
// that frame (a damaged change is skipped), which streams it decodes itself, and whether a
// run-length coded stream's first frame is a whole frame of its picture (a stream whose first
// picture cannot be decoded is refused as one whose header does not describe its frames). Platform-neutral, so the media fuzz target
// reads a file's streams as the source does.
#pragma once

#include <cstdint>
#include <vector>

#include "AviStream.h"
#include "CAviByteSource.h"

// The colour table of an indexed (8 bits or fewer) picture's format, its entries of 4 bytes
// (blue, green, red, unused) as DibColourTableOf places them; empty for any other stream.
std::vector<uint8_t> FormatColourTable(const AviStream& stream);

// Applies the stream's palette changes from `next` on that come before frame `frame` (placed at
// it or earlier) to `table`, reading each from the file, and moves `next` past them. A change the
// file does not hold, or whose fields its chunk or the table do not hold, is skipped.
void ApplyPaletteChangesBefore(CAviByteSource& file, const AviStream& stream, uint64_t frame, size_t& next,
                               std::vector<uint8_t>& table);

// Whether the stream is run-length coded 8-bit video (BI_RLE8).
bool IsRle8Stream(const AviStream& stream);
// Whether the toolkit delivers the stream's pictures as 24-bit RGB it makes itself
// (CIndexedPicture): a run-length coded 8-bit picture (the platform's decoder filter does not
// decode one everywhere), and an uncompressed 8-bit one with palette changes (whose colours a
// stream of one type would lose, wherever its samples are copied rather than drawn).
bool IsDecodedIndexedStream(const AviStream& stream);
// Whether a run-length coded stream's first frame (its first chunk that is not empty) is a whole
// frame of its picture (DecodeRle8Frame); true for any other stream.
bool FirstRle8FrameIsWhole(CAviByteSource& file, const AviStream& stream);
