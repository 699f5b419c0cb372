/*
 * Packs and parses the fixed header of a coded frame, storing multi-byte fields most significant
 * byte first. Writer and checker must agree on the byte offsets, and the checker fills the
 * caller's info only after size, marker and length have passed.
 */
#include "QelFrameHeader.h"

void QelWriteFrameHeader(uint8_t* frame, uint32_t blockNumber, uint16_t frameLength, uint16_t threshold)
{
    frame[0] = kQelFrameMarker0;
    frame[1] = kQelFrameMarker1;
    frame[2] = static_cast<uint8_t>(blockNumber >> 24);
    frame[3] = static_cast<uint8_t>(blockNumber >> 16);
    frame[4] = static_cast<uint8_t>(blockNumber >> 8);
    frame[5] = static_cast<uint8_t>(blockNumber);
    frame[6] = static_cast<uint8_t>(frameLength >> 8);
    frame[7] = static_cast<uint8_t>(frameLength);
    frame[8] = static_cast<uint8_t>(threshold >> 8);
    frame[9] = static_cast<uint8_t>(threshold);
}

bool QelCheckFrameHeader(const uint8_t* frame, size_t sampleLength, QelFrameInfo* info)
{
    if (frame == nullptr || sampleLength < kQelFrameHeaderSize)
        return false;
    if (frame[0] != kQelFrameMarker0 || frame[1] != kQelFrameMarker1)
        return false;
    const uint32_t length = (uint32_t(frame[6]) << 8) | frame[7];
    if (length != sampleLength)
        return false;
    if (info != nullptr)
    {
        info->blockNumber =
            (uint32_t(frame[2]) << 24) | (uint32_t(frame[3]) << 16) | (uint32_t(frame[4]) << 8) | frame[5];
        info->frameLength = length;
        info->threshold = static_cast<uint16_t>((frame[8] << 8) | frame[9]);
        // The payload overlaps the header's last two bytes, so it begins with T0. A 46-byte frame
        // gives 38 payload bytes, and the minimum size checked above keeps the subtraction from
        // wrapping.
        info->payload = frame + 8;
        info->payloadLength = length - 8;
    }
    return true;
}
