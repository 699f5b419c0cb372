/*
 * Builds repeatable waveforms as vectors of doubles in [-1, 1] and turns them into PCM bytes. The
 * tonal signals draw on one sine series, the noisy ones on a generator seeded per call, so equal
 * arguments give equal samples and nothing carries over between calls. A test makes a signal first
 * and then hands it to the PCM conversion, which rounds and clips it.
 */
#include "QelTestSignals.h"

namespace QelTestSignals {
namespace {

const double kPi = 3.14159265358979323846;

// Small linear congruential generator: the same sequence everywhere.
class Lcg
{
public:
    explicit Lcg(uint32_t seed) : m_state(seed) {}
    uint32_t Next()
    {
        // Unsigned arithmetic wraps modulo 2^32, so seed 0 works too: its first output is
        // 1013904223.
        m_state = m_state * 1664525u + 1013904223u;
        return m_state;
    }
    // Uniform in [-1, 1).
    double Uniform() { return double(Next() >> 8) / double(1u << 23) - 1.0; }

private:
    uint32_t m_state;
};

// The cast truncates toward zero, so negative fractions need one less: -1.5 becomes -1, then -2.
// The value must fit in an int64_t.
double Floor(double v)
{
    const double t = static_cast<double>(static_cast<int64_t>(v));
    return t > v ? t - 1.0 : t;
}

} // namespace

double Sine(double x)
{
    // Reduce to [-pi, pi], then to [-pi/2, pi/2].
    x -= 2.0 * kPi * Floor(x / (2.0 * kPi) + 0.5);
    // Mirroring around pi/2 or -pi/2 keeps the sine and shortens the argument: 3pi/4 becomes pi/4.
    if (x > kPi / 2)
        x = kPi - x;
    else if (x < -kPi / 2)
        x = -kPi - x;
    const double x2 = x * x;
    double term = x, sum = x;
    // Each term follows from the last, so k = 1 turns x into -x^3/6. With |x| at most pi/2 the
    // first term left out, x^25/25!, lies far below double precision.
    for (int k = 1; k < 12; ++k)
    {
        term = -term * x2 / double((2 * k) * (2 * k + 1));
        sum += term;
    }
    return sum;
}

std::vector<double> Silence(uint32_t n)
{
    return std::vector<double>(n, 0.0);
}

std::vector<double> Tone(uint32_t n, double cyclesPerSample, double amplitude)
{
    std::vector<double> s(n);
    for (uint32_t i = 0; i < n; ++i)
        s[i] = amplitude * Sine(2.0 * kPi * cyclesPerSample * i);
    return s;
}

std::vector<double> Chirp(uint32_t n, double startCycles, double endCycles, double amplitude)
{
    std::vector<double> s(n);
    double phase = 0.0;
    for (uint32_t i = 0; i < n; ++i)
    {
        // Summing the phase keeps the wave continuous while its frequency moves. The end frequency
        // is approached, not reached: n = 4 from 0 to 0.4 steps by 0, 0.1, 0.2, 0.3.
        s[i] = amplitude * Sine(phase);
        phase += 2.0 * kPi * (startCycles + (endCycles - startCycles) * i / n);
    }
    return s;
}

std::vector<double> WhiteNoise(uint32_t n, uint32_t seed, double amplitude)
{
    Lcg rng(seed);
    std::vector<double> s(n);
    for (double& v : s)
        v = amplitude * rng.Uniform();
    return s;
}

std::vector<double> SpeechLike(uint32_t n, uint32_t sampleRate, uint32_t seed)
{
    Lcg rng(seed);
    std::vector<double> s(n, 0.0);
    const double rate = sampleRate;
    // Two resonators (about 500 Hz and 1500 Hz) driven by a 120 Hz pulse train.
    auto coefficients = [rate](double hz, double radius, double& c1, double& c2) {
        // The shift by pi/2 turns the sine into the cosine of a two-pole resonator. A radius below
        // 1 makes the ringing die out.
        c1 = 2.0 * radius * Sine(2.0 * kPi * hz / rate + kPi / 2);
        c2 = -radius * radius;
    };
    double a1, a2, b1, b2;
    coefficients(500.0, 0.97, a1, a2);
    coefficients(1500.0, 0.94, b1, b2);
    double y1 = 0, y2 = 0, z1 = 0, z2 = 0;
    // At 8000 Hz this gives 66 samples per pulse and 2000 per syllable. Rates below 120 would make
    // pitch 0 and the modulo below a division by zero.
    const uint32_t pitch = sampleRate / 120;
    const uint32_t syllable = sampleRate / 4;
    for (uint32_t i = 0; i < n; ++i)
    {
        const uint32_t part = (i / syllable) % 4; // voiced, voiced, consonant, pause
        double excitation = 0.0;
        if (part < 2)
            excitation = (i % pitch == 0) ? 1.0 : 0.0;
        else if (part == 2)
            excitation = 0.08 * rng.Uniform();
        // The resonators run in series and keep their state across syllables, so they ring on into
        // a pause.
        const double y = excitation + a1 * y1 + a2 * y2;
        y2 = y1;
        y1 = y;
        const double z = y + b1 * z1 + b2 * z2;
        z2 = z1;
        z1 = z;
        // The half sine is 0 where a syllable starts and 1 in its middle, which avoids clicks at
        // the joins.
        const double envelope = Sine(kPi * double(i % syllable) / syllable);
        s[i] = 0.25 * envelope * z;
    }
    for (double& v : s)
        v = v > 1.0 ? 1.0 : (v < -1.0 ? -1.0 : v);
    return s;
}

std::vector<uint8_t> ToPcm(const std::vector<double>& signal, uint32_t bitsPerSample)
{
    std::vector<uint8_t> pcm;
    for (double v : signal)
    {
        if (bitsPerSample == 8)
        {
            // 128 is the zero level and 0.5 rounds: 0.0 gives 128, 1.0 gives 255, -1.0 gives 1.
            int q = static_cast<int>(Floor(v * 127.0 + 128.5));
            pcm.push_back(static_cast<uint8_t>(q < 0 ? 0 : (q > 255 ? 255 : q)));
        }
        else
        {
            // Full scale is symmetric: -1.0 gives -32767, and -32768 appears just for input beyond
            // the range.
            int q = static_cast<int>(Floor(v * 32767.0 + 0.5));
            q = q < -32768 ? -32768 : (q > 32767 ? 32767 : q);
            const uint16_t u = static_cast<uint16_t>(q);
            pcm.push_back(static_cast<uint8_t>(u));
            pcm.push_back(static_cast<uint8_t>(u >> 8));
        }
    }
    return pcm;
}

} // namespace QelTestSignals
