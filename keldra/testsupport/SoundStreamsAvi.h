// Test-only: an AVI of one 4 x 3 RGB frame followed by any number of PCM sound streams without
// data (an AVI chunk id numbers only the first hundred streams), for File Information over files
// of many streams.
#pragma once

#include <string>
#include <vector>

struct PcmFormat
{
    unsigned channels;
    unsigned samplesPerSecond;
    unsigned bitsPerSample;
};

// The file's bytes: stream 0 the picture, then one sound stream per format, in order.
std::string SoundStreamsAvi(const std::vector<PcmFormat>& sounds);
