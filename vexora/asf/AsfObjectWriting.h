// Builds the ASF objects around the data packets: the header object (file properties, one
// stream properties object per stream with its whole format block, an empty header
// extension), the data object's own header and the simple index of the video key frames.
// A file being written carries the broadcast flag and zero counts; the finished file's header
// has the same size, so it is written over the first one.
#pragma once

#include <cstdint>
#include <vector>

#include "AsfGuid.h"
#include "AsfStream.h"

struct AsfFileFacts
{
    AsfGuid fileId = {};
    uint64_t fileSize = 0;
    // 100 ns units since 1601.
    uint64_t creationTime = 0;
    uint64_t packetCount = 0;
    // 100 ns units, the preroll included.
    uint64_t playDuration = 0;
    uint64_t prerollMs = 0;
    uint32_t packetSize = 0;
    uint32_t maxBitrate = 0;
    bool finished = false;
    bool seekable = false;
};

// A video key frame: its time (100 ns units) and the packets its object spans.
struct AsfKeyFrame
{
    uint64_t time = 0;
    uint32_t packet = 0;
    uint16_t packetCount = 1;
};

std::vector<uint8_t> BuildAsfHeader(const AsfFileFacts& facts, const std::vector<AsfStreamFormat>& streams);
std::vector<uint8_t> BuildAsfDataObjectHeader(const AsfFileFacts& facts);
// One entry per `interval` up to `duration`: the latest key frame at or before the entry's time
// (the first key frame for times before it). Needs at least one key frame.
std::vector<uint8_t> BuildAsfSimpleIndex(const AsfGuid& fileId, uint64_t interval, uint64_t duration,
                                         const std::vector<AsfKeyFrame>& keys);
