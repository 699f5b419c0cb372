// Encoding into a guarded output buffer and reading coded frames back in the
// tests, without the codec's own frame helpers.
#pragma once

#include "ScrCodec.h"
#include "ScrTestPicture.h"

#include <cstdint>
#include <vector>

struct ScrEncoded
{
    int32_t result = 0;
    int keyFrame = 0;
    std::vector<uint8_t> frame; // the coded bytes (empty unless result is 1)
};

// Codes `picture` into an output buffer of exactly the image size followed by
// guard bytes; a test failure is reported when anything is written past it.
ScrEncoded EncodeFrame(CScrCodec& codec, const ScrTestPicture& picture);

struct ScrTestEntry
{
    uint32_t left, top, right, bottom, bytes;
    size_t streamOffset;
};

// The table of a coded frame, with each image stream's offset.
std::vector<ScrTestEntry> FrameEntries(const std::vector<uint8_t>& frame);

// Decodes `frame` into a fresh output picture; returns the codec's result.
int32_t DecodeFrame(CScrCodec& codec, const std::vector<uint8_t>& frame, uint32_t flags, ScrTestPicture* output);

// Little-endian field access for editing frames in the tests.
uint32_t ReadLe(const std::vector<uint8_t>& bytes, size_t at, int size);
void WriteLe(std::vector<uint8_t>& bytes, size_t at, int size, uint32_t value);
