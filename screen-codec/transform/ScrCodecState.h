// SCR_CODEC_STATE: the codec's two settings as one 5-byte record, the form of
// the driver's state, the encoder filter's memory block and its stream.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
struct SCR_CODEC_STATE
{
    int32_t keyFrameSpacing;
    uint8_t qFactor;
};
#pragma pack(pop)

static_assert(sizeof(SCR_CODEC_STATE) == 5, "SCR_CODEC_STATE is 5 bytes");

// Both settings live here, shared by the driver and the encoder filter.
constexpr const char* kScrCodecKey = "SOFTWARE\\Kova Technologies, Inc.\\DShow\\Codecs\\RESSIK";
