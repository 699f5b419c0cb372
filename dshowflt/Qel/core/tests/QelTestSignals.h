// Deterministic test signals for the speech codec tests and benchmarks. They are built from
// additions and multiplications only (no library sine), so every build gets the same samples.
#pragma once

#include <cstdint>
#include <vector>

namespace QelTestSignals {

// sin(x) for any x, from a range reduction and a Taylor polynomial.
double Sine(double x);

// n samples in [-1, 1].
std::vector<double> Silence(uint32_t n);
std::vector<double> Tone(uint32_t n, double cyclesPerSample, double amplitude);
std::vector<double> Chirp(uint32_t n, double startCycles, double endCycles, double amplitude);
std::vector<double> WhiteNoise(uint32_t n, uint32_t seed, double amplitude);
// Voiced segments (a pitch pulse train through two formant-like resonances) with pauses and a
// noisy consonant, as a stand-in for speech.
std::vector<double> SpeechLike(uint32_t n, uint32_t sampleRate, uint32_t seed);

// Little-endian PCM of the signal: 8-bit unsigned (128 = 0) or 16-bit signed, rounded.
std::vector<uint8_t> ToPcm(const std::vector<double>& signal, uint32_t bitsPerSample);

} // namespace QelTestSignals
