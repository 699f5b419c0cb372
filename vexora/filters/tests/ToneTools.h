// Test tones: a sine wave in 16-bit PCM, delivered by a push source, played to the default
// output (the session's null sink, whose monitor is a capture device), and measured back (peak,
// frequency, SNR).
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <cstdint>
#include <vector>

struct TestStreamPlan;

std::vector<int16_t> MakeTone(double hz, int amplitude, DWORD rate, size_t frames);
// A push source's plan of the tone as 16-bit mono PCM at the rate, in samples of `blockFrames`
// frames (the last one shorter where the tone ends within it), each at its time in the tone.
TestStreamPlan TonePlan(const std::vector<int16_t>& tone, DWORD rate, long blockFrames);

double Peak(const std::vector<int16_t>& samples);
// Frequency from the rising zero crossings, ignoring leading and trailing silence.
double ZeroCrossingHz(const std::vector<int16_t>& samples, DWORD rate);
// Frequency from the median time between rising zero crossings: a short drop-out of a sound
// server on a busy machine lengthens the few cycles it falls in and leaves the median alone.
double MedianCycleHz(const std::vector<int16_t>& samples, DWORD rate);
// Samples [first, end) of a longer run.
struct SampleStretch
{
    size_t first;
    size_t end;
};
// The stretches that hold a tone without a gap: runs of whole 5 ms from the first sample on in
// which the sound reaches `level` every time; a drop-out of a sound server on a busy machine ends
// a run.
std::vector<SampleStretch> StretchesWithoutGap(const std::vector<int16_t>& samples, DWORD rate, double level);
// Whether every whole 5 ms of the samples reaches `level`: no drop-out anywhere in them.
bool HoldsToneWithoutGap(const std::vector<int16_t>& samples, DWORD rate, double level);
double SnrDb(const std::vector<int16_t>& reference, const std::vector<int16_t>& decoded);
// Coded sound blocks of the wave format decoded to 16-bit mono PCM by the platform's codec; empty
// when the codec cannot take them.
std::vector<int16_t> DecodeWithAcm(const std::vector<uint8_t>& format, const std::vector<uint8_t>& coded);

// Plays mono 16-bit PCM to the default output device, over and over, while the object lives.
class TonePlayer
{
public:
    TonePlayer(const std::vector<int16_t>& samples, DWORD rate);
    ~TonePlayer();
    TonePlayer(const TonePlayer&) = delete;
    TonePlayer& operator=(const TonePlayer&) = delete;
    bool Playing() const { return m_wave != NULL; }

private:
    HWAVEOUT m_wave;
    WAVEHDR m_header;
    std::vector<int16_t> m_samples;
};
