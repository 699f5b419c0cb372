// The KSCR format block and the codec's state record as a file or a caller hands them in, read
// from bytes: portable, so the decoder filter, the driver and the fuzz target of the format glue
// take the same checks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ScrCodecState.h"
#include "ScrGeometry.h"

// True for a format block the codec decodes: at least the 40-byte bitmap header and the tail
// (kScrBitmapHeaderSize bytes), the header saying KSCR at 24 bits per pixel with a geometry that
// fits (ScrGetGeometry, written to *geometry when it is not null), and the codec's own tail.
bool ScrIsKscrFormatBlock(const void* block, size_t size, ScrGeometry* geometry);

// The state record from `size` bytes: false when fewer than the record's 5 bytes are given.
// The settings it holds are checked by the codec's setters as they are applied.
bool ScrReadCodecState(const void* bytes, int64_t size, SCR_CODEC_STATE* state);
