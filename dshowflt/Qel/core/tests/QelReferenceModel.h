// A second encoder of Qel frames, written separately from the codec for the tests: it follows
// the coding rules step by step with plain containers and wide registers, so the codec's bytes
// can be checked against it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace QelReferenceModel {

// Forward wavelet of the block (five levels), band layout lowest band first.
std::vector<float> Analyze(const std::vector<float>& block);
// Truncation toward zero with all band weights 1.0.
std::vector<int32_t> Quantize(const std::vector<float>& coeffs);
struct Encoding
{
    std::vector<uint8_t> frame;
    std::vector<int> symbols; // the zerotree symbols in coding order, end marker not included
    int64_t threshold = 0;    // T0
};

// The coded frame of these quantized coefficients.
Encoding EncodeCoefficients(std::vector<int32_t> coeffs, uint32_t budget, uint32_t blockNumber);

// The coefficients a decoder arrives at from this symbol sequence followed by the end marker,
// by the decoding rules (passes, end marker, final move away from zero).
std::vector<int32_t> Reconstruct(const std::vector<int>& symbols, size_t n, int64_t T0);
// The coded frame of one block of PCM (8 or 16 bits per sample).
std::vector<uint8_t> EncodePcm(const std::vector<uint8_t>& pcm, uint32_t bitsPerSample, uint32_t blockSize,
                               uint32_t budget, uint32_t blockNumber);

} // namespace QelReferenceModel
