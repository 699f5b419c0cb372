// Reading a picture of four blocks, a quarter of it each (as the shared damaged media files' 8-bit
// pictures are drawn), where it arrives as 24-bit RGB: a sample, a chunk of a written file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The colour at the centre of each of the four blocks of a 24-bit picture whose rows run bottom-up
// (as a bitmap stores them), as 0xRRGGBB: top left, top right, bottom left, bottom right; 0xBAD for
// a block whose pixel lies past the `size` bytes given.
std::vector<uint32_t> Rgb24BlockColours(const uint8_t* picture, size_t size, long width, long height);
