// Lays out small ASF files in memory through the toolkit's writer, for the reader's tests and
// the fuzz target's seeds: a video stream with a bitmap header and a 12-byte codec tail and an
// audio stream with a 124-byte wave format, their objects in the order given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "AsfStream.h"

struct AsfTestObject
{
    // 0 video, 1 audio (stream numbers 1 and 2).
    uint32_t stream = 0;
    uint32_t timeMs = 0;
    bool key = true;
    std::vector<uint8_t> data;
};

struct AsfTestFile
{
    std::vector<uint8_t> bytes;
    std::vector<AsfStreamFormat> formats;
    uint64_t headerSize = 0;
    // Where the first data packet starts.
    uint64_t firstPacket = 0;
    uint64_t packetCount = 0;
    // Where each stream properties object starts.
    std::vector<uint64_t> streamObjects;
};

enum class AsfTestEnd
{
    // Header patched with the counts and a simple index after the data.
    Finished,
    // As a recording killed while writing leaves it: broadcast header, no counts, no index.
    Unfinished,
};

AsfTestFile BuildAsfTestFile(const std::vector<AsfTestObject>& objects, uint32_t packetSize, bool video, bool audio,
                             AsfTestEnd end);

// A recording-like sequence: 15 fps video with a key frame every fifth, audio blocks between
// the frames; `large` makes every key frame span several packets of 1000 bytes.
std::vector<AsfTestObject> AsfTestObjects(size_t videoFrames, bool large);

// The object's bytes gathered from its fragments.
std::vector<uint8_t> AsfSampleBytes(const std::vector<uint8_t>& file, const AsfSample& sample);

void PatchAsfU32(std::vector<uint8_t>& bytes, uint64_t position, uint32_t value);
