// Embedded zerotree coding of one block of integer wavelet coefficients into a frame.
#pragma once

#include <cstddef>
#include <cstdint>

// The smallest frame buffer the encoder codes into: the header and room to end the coding.
constexpr uint32_t kQelMinFrameCapacity = 32;

// Largest |c| of the n coefficients (as an unsigned value, so -2^31 has a magnitude too).
uint32_t MaxAbsCoefficient(const int32_t* tree, uint32_t n);

// True when coefficient i and every tested generation of its descendants (in the binary heap
// 2i, 2i+1 over n cells) are below T. Coefficient 0 is never a zerotree root.
bool EzwIsZerotree(const int32_t* tree, uint32_t n, uint32_t i, uint32_t T);

// Codes the n coefficients (n even, 2 to 1024) into frame, header included, and returns the
// frame length, or 0 when n or the frame capacity is unusable (or, which the reserve kept for
// ending the coding prevents, the end of the coding did not fit). The coefficients are consumed
// (set to 0 as they become significant); magnitudes above 65535 are coded as 65535.
// budget is the frame's byte budget (0 or 1: no limit). Coding also stops early enough that the
// frame never passes frameCapacity (or 65535 bytes).
uint32_t EzwEncodeFrame(int32_t* coeffs, uint32_t n, uint8_t* frame, size_t frameCapacity, uint32_t budget,
                        uint32_t blockNumber);
