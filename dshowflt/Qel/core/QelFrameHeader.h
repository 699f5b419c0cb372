// The 10-byte header at the start of every coded frame.
#pragma once

#include "QelFormats.h"

#include <cstddef>
#include <cstdint>

struct QelFrameInfo
{
    uint32_t blockNumber;
    uint32_t frameLength;
    uint16_t threshold;     // T0
    const uint8_t* payload; // the frame from byte 8 (the T0 field on)
    uint32_t payloadLength; // frame length - 8
};

void QelWriteFrameHeader(uint8_t* frame, uint32_t blockNumber, uint16_t frameLength, uint16_t threshold);

// True for a frame that starts with 0xFF 0xF1, holds the whole 10-byte header and whose length
// field equals the size of the media sample it came in; *info then describes it.
bool QelCheckFrameHeader(const uint8_t* frame, size_t sampleLength, QelFrameInfo* info);
