// Byte layouts of the Qel speech codec: the coded frame header, the codec parameter block that
// travels in the media type, the 124-byte format block around it and the encoder's options record.
// Multi-byte fields of the parameter block, the format block and the options record are
// little-endian and are stored here in host order (the codec only runs on little-endian x86);
// the frame header is big-endian and is kept as bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the stored formats are read and written in host order");

constexpr uint16_t kQelWaveFormatTag = 0x514B;
constexpr uint32_t kQelParamsSize = 104;
constexpr uint32_t kQelFrameHeaderSize = 10;
constexpr uint32_t kQelFormatBlockSize = 124;
constexpr uint32_t kQelEncoderOptionsSize = 32;
constexpr uint8_t kQelFrameMarker0 = 0xFF;
constexpr uint8_t kQelFrameMarker1 = 0xF1;
constexpr uint32_t kQelWaveletLevels = 5;
constexpr uint32_t kQelBandWeights = 10;
// Largest samples per block; the codec's work areas are sized for it.
constexpr uint32_t kQelMaxBlockSize = 1024;

struct QEL_FRAME_HEADER
{
    uint8_t marker[2];      // 0xFF 0xF1
    uint8_t blockNumber[4]; // big-endian
    uint8_t frameLength[2]; // big-endian, header included
    uint8_t threshold[2];   // big-endian initial zerotree threshold T0
};

struct QEL_CODEC_PARAMS
{
    uint32_t uSize;       // 104
    uint32_t uHeaderSize; // 10
    uint32_t uChannels;
    uint32_t uSamplesPerSec;
    uint32_t uBitsPerSample; // 8 or 16
    uint32_t uReserved0;     // 0
    uint32_t uWaveletLevels; // 5
    uint32_t uReserved1;     // 1
    uint32_t BlockSize;
    uint32_t MaxSilentPower;
    uint32_t uBlockAlign;
    uint32_t uMax8;  // 255
    uint32_t uMax16; // 65535
    uint32_t uMax24; // 16777215
    uint32_t uMax32; // 0xFFFFFFFF
    float fLowBandWeight;
    float fBandWeight[kQelBandWeights]; // index = level, 0 the finest
};

// The format block of a KQEL media type: a WAVEFORMATEX, two bytes of padding, the parameters.
struct QEL_FORMAT_BLOCK
{
    uint16_t wFormatTag;
    uint16_t nChannels;
    uint32_t nSamplesPerSec;
    uint32_t nAvgBytesPerSec;
    uint16_t nBlockAlign;
    uint16_t wBitsPerSample;
    uint16_t cbSize;
    uint8_t padding[2];
    QEL_CODEC_PARAMS params;
};

// The encoder's settings as kept in the registry value "Options".
struct QEL_ENCODER_OPTIONS
{
    uint32_t BlockSize;
    uint32_t MaxSilentPower;
    uint32_t Quantizer;
    uint32_t BitPerSec;
    uint32_t SamplingFreq;
    uint32_t uReserved[3];
};

static_assert(sizeof(float) == 4, "weights are IEEE single precision");
static_assert(sizeof(QEL_FRAME_HEADER) == kQelFrameHeaderSize, "frame header layout");
static_assert(sizeof(QEL_CODEC_PARAMS) == kQelParamsSize, "parameter block layout");
static_assert(offsetof(QEL_CODEC_PARAMS, BlockSize) == 32, "parameter block layout");
static_assert(offsetof(QEL_CODEC_PARAMS, uBlockAlign) == 40, "parameter block layout");
static_assert(offsetof(QEL_CODEC_PARAMS, fLowBandWeight) == 60, "parameter block layout");
static_assert(offsetof(QEL_CODEC_PARAMS, fBandWeight) == 64, "parameter block layout");
static_assert(sizeof(QEL_FORMAT_BLOCK) == kQelFormatBlockSize, "format block layout");
static_assert(offsetof(QEL_FORMAT_BLOCK, cbSize) == 16, "format block layout");
static_assert(offsetof(QEL_FORMAT_BLOCK, params) == 20, "format block layout");
static_assert(sizeof(QEL_ENCODER_OPTIONS) == kQelEncoderOptionsSize, "options record layout");
static_assert(std::is_trivially_copyable<QEL_FORMAT_BLOCK>::value && std::is_standard_layout<QEL_FORMAT_BLOCK>::value,
              "format block is copied as bytes");
static_assert(std::is_trivially_copyable<QEL_ENCODER_OPTIONS>::value, "options record is copied as bytes");
