// Five-level 9/7 lifting wavelet (JPEG 2000 irreversible filter and boundary handling) over one
// block of samples, in place. Every lifting step and scaling is done in single precision and
// stored as a 32-bit float, so the coded bytes are the same in every build (SSE arithmetic,
// no contraction into fused multiply-add).
#pragma once

#include <cstdint>

// Extended signal buffer needed by one level of n samples.
constexpr uint32_t kQelWaveletMargin = 8;

// Analysis over data[0 .. n): after it data holds the lowest band first, then the high bands
// from the coarsest to the finest. Does nothing when n exceeds the largest block size; stops
// at a level whose band has fewer than 2 samples.
void ForwardWavelet(uint32_t levels, float* data, uint32_t n);

// Synthesis, the inverse of ForwardWavelet on the same levels and n.
void InverseWavelet(uint32_t levels, float* data, uint32_t n);

// One analysis level of the signal indices [i0, i1) held in data[0 .. i1 - i0); work holds
// i1 - i0 + iLeft + iRight floats. Writes the low band then the high band to data.
void ForwardWaveletLevel(float* data, float* work, int32_t i0, int32_t i1, int32_t iLeft, int32_t iRight);

// One synthesis level: data holds the low band then the high band of [i0, i1); the
// reconstructed samples replace them.
void InverseWaveletLevel(float* data, float* work, int32_t i0, int32_t i1, int32_t iLeft, int32_t iRight);
