// The encoder's stored settings and the byte budget they give each coded frame.
#pragma once

#include "QelFormats.h"

#include <cstddef>
#include <cstdint>

// 512 samples, 1000, quantizer 1, 32000 bit/s, 44100 Hz.
QEL_ENCODER_OPTIONS QelDefaultEncoderOptions();

// Takes a stored "Options" record. It is used only when it is exactly 32 bytes and its block
// size is one the codec supports; otherwise *options gets the defaults and the result is false.
// The reserved fields are returned as 0.
bool QelReadEncoderOptions(const void* data, size_t size, QEL_ENCODER_OPTIONS* options);

// Bytes per coded frame: (bitPerSec * blockSize) / samplesPerSec / 8, or 0 (no limit) for input
// rates below 8000. Computed without wrap-around; saturates at 0xFFFFFFFF.
uint32_t QelFrameBudget(uint32_t bitPerSec, uint32_t blockSize, uint32_t samplesPerSec);
