// The codec parameter block and the format block of a KQEL stream: building them from a PCM
// input and the encoder's settings, and checking one that arrives from a stream.
#pragma once

#include "QelFormats.h"

#include <cstddef>
#include <cstdint>

// 128, 256, 512 or 1024 samples.
bool QelIsValidBlockSize(uint32_t blockSize);

// The parameter block for a PCM input and the encoder's block settings; the band weights are 1.0.
QEL_CODEC_PARAMS QelBuildCodecParams(uint32_t channels, uint32_t samplesPerSec, uint32_t bitsPerSample,
                                     uint32_t blockAlign, uint32_t blockSize, uint32_t maxSilentPower);

// True when the codec can run on these parameters: size field 104, a sample rate above 0,
// 8 or 16 bits per sample, 5 wavelet levels, one of the block sizes above and every band
// weight finite and non-zero. Every codec entry point checks this first.
bool QelValidateParams(const QEL_CODEC_PARAMS& params);

// Bytes of PCM in one block (block size times bytes per sample); 0 for invalid parameters.
uint32_t QelPcmBlockBytes(const QEL_CODEC_PARAMS& params);

// The byte value of silence in a PCM sample format: 0x80 for 8-bit, 0 for 16-bit.
uint8_t QelSilenceByte(uint32_t bitsPerSample);

// The 124-byte format block offered for the coded stream.
QEL_FORMAT_BLOCK QelBuildFormatBlock(const QEL_CODEC_PARAMS& params, uint32_t bitPerSec);

// Copies a stream's format block and checks it: at least 124 bytes, one channel and a valid
// parameter block. False refuses the stream; *block is then left unspecified.
bool QelReadFormatBlock(const void* data, size_t size, QEL_FORMAT_BLOCK* block);
