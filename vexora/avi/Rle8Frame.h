// One frame of a run-length coded 8-bit picture (BI_RLE8), rows bottom-up, in pairs of bytes: a
// run (a count of 1 to 255, then the colour index it repeats), or a zero and then an end of line
// (0), the end of the picture (1), a move (2, then a step right and a step up, a byte each) or a
// span of 3 to 255 indexes given one by one, padded to a whole 16-bit word. Platform-neutral, so
// the media fuzz target runs the check and the decoding the AVI source makes.
#pragma once

#include <cstddef>
#include <cstdint>

// The 8-bit picture a frame is decoded onto: `height` rows of `width` indexes, the bottom row
// first, each row `stride` bytes on from the one below it.
struct Rle8Picture
{
    uint8_t* pixels = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    size_t stride = 0;
};

// Decodes the frame onto the picture (with no pixels, only checks it): what the frame does not
// reach keeps what the picture held, as a frame after a key frame expects. False for data that is
// not a whole frame of a picture of that size: a run, a span or a move past its row's end or the
// picture's top, anything but the end after the top row, a pair or a span cut by the end of the
// data, or no end of the picture at all (the picture may hold part of the frame then).
bool DecodeRle8Frame(const uint8_t* data, size_t size, const Rle8Picture& picture);

// The most bytes a whole frame of such a picture is read from: every pixel a run of its own,
// every row ended, the end; what follows the end of the picture is no part of the frame.
uint64_t MostRle8FrameBytes(uint32_t width, uint32_t height);
