// A small PNG reader that does not use libpng: chunk walk with CRC checks,
// zlib inflate of the IDAT data and the five row filters. Enough for 8-bit
// truecolour without interlace; used to show that the codec's image streams
// are standard PNG data. An IEND chunk is not required.
#pragma once

#include <cstdint>
#include <vector>

// The PNG signature and an IHDR chunk for an 8-bit truecolour image.
std::vector<uint8_t> PngSignatureAndHeader(uint32_t width, uint32_t height);

// Decodes `png` into rows of width x 3 bytes; false on any fault.
bool InflatePngDecode(const std::vector<uint8_t>& png, uint32_t* width, uint32_t* height, std::vector<uint8_t>* pixels);
