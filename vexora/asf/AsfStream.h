// What the toolkit's ASF writer takes and its reader finds for one stream: its kind, its whole
// format block (the bitmap header with any codec tail for video, the wave format with its extra
// bytes for audio) and, read back, every complete media object in the order it was written.
#pragma once

#include <cstdint>
#include <vector>

enum class AsfStreamKind
{
    Video,
    Audio,
};

struct AsfStreamFormat
{
    AsfStreamKind kind = AsfStreamKind::Video;
    std::vector<uint8_t> format;
};

// One payload's bytes of a media object in the file.
struct AsfFragment
{
    uint64_t position = 0;
    uint32_t size = 0;
};

struct AsfSample
{
    // Presentation time in 100 ns units, the file's preroll taken off.
    uint64_t time = 0;
    uint32_t size = 0;
    bool key = false;
    // The data packet holding the object's first byte.
    uint64_t firstPacket = 0;
    std::vector<AsfFragment> fragments;
};

struct AsfStream
{
    uint8_t number = 0;
    AsfStreamKind kind = AsfStreamKind::Video;
    std::vector<uint8_t> format;
    std::vector<AsfSample> samples;
};
