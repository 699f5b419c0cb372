#include "ToneTools.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <algorithm>

#include <mmreg.h>
#include <msacm.h>

#include "TestMediaTypes.h"
#include "TestStreamPlan.h"

std::vector<int16_t> MakeTone(double hz, int amplitude, DWORD rate, size_t frames)
{
    std::vector<int16_t> s(frames);
    for (size_t i = 0; i < frames; i++)
    {
        s[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * 3.14159265358979 * hz * i / rate)));
    }
    return s;
}

TestStreamPlan TonePlan(const std::vector<int16_t>& tone, DWORD rate, long blockFrames)
{
    TestStreamPlan plan;
    MakePcmType(&plan.type, rate, 1, 16);
    plan.samples = static_cast<int>((tone.size() + blockFrames - 1) / blockFrames);
    plan.bufferSize = blockFrames * 2;
    plan.fill = [tone, blockFrames](int n, BYTE* data, long) {
        const size_t first = static_cast<size_t>(n) * blockFrames;
        const size_t count = std::min<size_t>(blockFrames, tone.size() - first);
        memcpy(data, tone.data() + first, count * 2);
        return static_cast<long>(count * 2);
    };
    plan.start = [rate, blockFrames](int n) { return REFERENCE_TIME(n) * blockFrames * 10000000 / rate; };
    plan.stop = [rate, blockFrames](int n) { return REFERENCE_TIME(n + 1) * blockFrames * 10000000 / rate; };
    return plan;
}

double Peak(const std::vector<int16_t>& samples)
{
    int peak = 0;
    for (int16_t v : samples)
    {
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    return peak;
}

namespace {

// Where the tone rises through zero after it went below a quarter of its peak: the index of each
// first sample at or above zero, past leading and trailing silence and noise near zero.
std::vector<size_t> RisingCrossings(const std::vector<int16_t>& samples)
{
    const double threshold = Peak(samples) / 4;
    std::vector<size_t> crossings;
    bool armed = false;
    for (size_t i = 1; i < samples.size(); i++)
    {
        if (samples[i] < -threshold)
        {
            armed = true;
        }
        if (armed && samples[i - 1] < 0 && samples[i] >= 0)
        {
            armed = false;
            crossings.push_back(i);
        }
    }
    return crossings;
}

// The stretch of sound a drop-out of a sound server is looked for in: 5 ms.
size_t GapWindow(DWORD rate)
{
    return std::max<size_t>(rate / 200, 1);
}

} // namespace

double ZeroCrossingHz(const std::vector<int16_t>& samples, DWORD rate)
{
    const std::vector<size_t> crossings = RisingCrossings(samples);
    return crossings.size() > 1
               ? (crossings.size() - 1) * static_cast<double>(rate) / (crossings.back() - crossings.front())
               : 0;
}

double MedianCycleHz(const std::vector<int16_t>& samples, DWORD rate)
{
    std::vector<double> cycles;
    double previous = -1;
    for (size_t i : RisingCrossings(samples))
    {
        // Where the line between the two samples crosses zero.
        const double at = (i - 1) + static_cast<double>(-samples[i - 1]) / (samples[i] - samples[i - 1]);
        if (previous >= 0)
        {
            cycles.push_back(at - previous);
        }
        previous = at;
    }
    if (cycles.empty())
    {
        return 0;
    }
    std::nth_element(cycles.begin(), cycles.begin() + cycles.size() / 2, cycles.end());
    return rate / cycles[cycles.size() / 2];
}

std::vector<SampleStretch> StretchesWithoutGap(const std::vector<int16_t>& samples, DWORD rate, double level)
{
    const size_t window = GapWindow(rate);
    std::vector<SampleStretch> stretches;
    size_t first = 0;
    size_t at = 0;
    for (; at + window <= samples.size(); at += window)
    {
        const std::vector<int16_t> part(samples.begin() + at, samples.begin() + at + window);
        if (Peak(part) >= level)
        {
            continue;
        }
        if (at > first)
        {
            stretches.push_back({first, at});
        }
        first = at + window;
    }
    if (at > first)
    {
        stretches.push_back({first, at});
    }
    return stretches;
}

bool HoldsToneWithoutGap(const std::vector<int16_t>& samples, DWORD rate, double level)
{
    size_t held = 0;
    for (const SampleStretch& s : StretchesWithoutGap(samples, rate, level))
    {
        held += s.end - s.first;
    }
    return held == samples.size() - samples.size() % GapWindow(rate);
}

double SnrDb(const std::vector<int16_t>& reference, const std::vector<int16_t>& decoded)
{
    double signal = 0;
    double noise = 0;
    for (size_t i = 0; i < reference.size() && i < decoded.size(); i++)
    {
        signal += double(reference[i]) * reference[i];
        const double d = double(reference[i]) - decoded[i];
        noise += d * d;
    }
    return noise > 0 ? 10 * std::log10(signal / noise) : 200;
}

TonePlayer::TonePlayer(const std::vector<int16_t>& samples, DWORD rate) : m_wave(NULL), m_header(), m_samples(samples)
{
    WAVEFORMATEX f = {};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = 1;
    f.nSamplesPerSec = rate;
    f.wBitsPerSample = 16;
    f.nBlockAlign = 2;
    f.nAvgBytesPerSec = rate * 2;
    if (waveOutOpen(&m_wave, WAVE_MAPPER, &f, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR)
    {
        m_wave = NULL;
        return;
    }
    m_header.lpData = reinterpret_cast<LPSTR>(m_samples.data());
    m_header.dwBufferLength = static_cast<DWORD>(m_samples.size() * 2);
    if (waveOutPrepareHeader(m_wave, &m_header, sizeof(m_header)) != MMSYSERR_NOERROR)
    {
        waveOutClose(m_wave);
        m_wave = NULL;
        return;
    }
    // The buffer is played again and again until the object ends: a test that a busy machine
    // makes slow must not outlast its tone.
    m_header.dwFlags |= WHDR_BEGINLOOP | WHDR_ENDLOOP;
    m_header.dwLoops = 0xFFFFFFFF;
    if (waveOutWrite(m_wave, &m_header, sizeof(m_header)) != MMSYSERR_NOERROR)
    {
        waveOutUnprepareHeader(m_wave, &m_header, sizeof(m_header));
        waveOutClose(m_wave);
        m_wave = NULL;
    }
}

TonePlayer::~TonePlayer()
{
    if (m_wave != NULL)
    {
        waveOutReset(m_wave);
        waveOutUnprepareHeader(m_wave, &m_header, sizeof(m_header));
        waveOutClose(m_wave);
    }
}

std::vector<int16_t> DecodeWithAcm(const std::vector<uint8_t>& format, const std::vector<uint8_t>& coded)
{
    std::vector<int16_t> pcm;
    if (format.size() < sizeof(WAVEFORMATEX))
    {
        return pcm;
    }
    std::vector<uint8_t> in(format);
    WAVEFORMATEX out = {};
    out.wFormatTag = WAVE_FORMAT_PCM;
    out.nChannels = 1;
    out.nSamplesPerSec = reinterpret_cast<const WAVEFORMATEX*>(format.data())->nSamplesPerSec;
    out.wBitsPerSample = 16;
    out.nBlockAlign = 2;
    out.nAvgBytesPerSec = out.nSamplesPerSec * 2;
    HACMSTREAM stream = NULL;
    if (acmStreamOpen(&stream, NULL, reinterpret_cast<WAVEFORMATEX*>(in.data()), &out, NULL, 0, 0, 0) !=
        MMSYSERR_NOERROR)
    {
        return pcm;
    }
    DWORD size = 0;
    acmStreamSize(stream, static_cast<DWORD>(coded.size()), &size, ACM_STREAMSIZEF_SOURCE);
    pcm.resize(size / 2);
    ACMSTREAMHEADER h = {};
    h.cbStruct = sizeof(h);
    h.pbSrc = const_cast<BYTE*>(coded.data());
    h.cbSrcLength = static_cast<DWORD>(coded.size());
    h.pbDst = reinterpret_cast<BYTE*>(pcm.data());
    h.cbDstLength = size;
    acmStreamPrepareHeader(stream, &h, 0);
    acmStreamConvert(stream, &h, ACM_STREAMCONVERTF_BLOCKALIGN);
    pcm.resize(h.cbDstLengthUsed / 2);
    acmStreamUnprepareHeader(stream, &h, 0);
    acmStreamClose(stream, 0);
    return pcm;
}
