/*
 * Transforms a block in place by lifting. Each analysis level copies the signal to a work buffer,
 * mirrors it past both ends, lifts it and writes the low band followed by the high band back to
 * data. The next level then handles just the low band at the front. Synthesis undoes the levels
 * from coarsest to finest, with the lifting steps in reverse order and with negated constants.
 */
#include "QelWavelet.h"

#include "QelFormats.h"

#if defined(__i386__) && !defined(__SSE2_MATH__)
#error "x87 arithmetic would change the coded bytes: build with -msse2 -mfpmath=sse"
#endif

namespace {

// Lifting constants and band scales, as exact IEEE single-precision values.
constexpr float kAlpha = -1.5861343f;
constexpr float kBeta = -0.052980117f;
constexpr float kGamma = 0.8829111f;
constexpr float kDelta = 0.44350687f;
constexpr float kAnalysisLow = 0.8128931f;   // 1/K
constexpr float kAnalysisHigh = 0.61508703f; // K/2
constexpr float kSynthesisLow = 1.2301741f;  // K
constexpr float kSynthesisHigh = 1.6257862f; // 2/K

int32_t CeilHalf(int32_t v)
{
    return (v + 1) >> 1; // arithmetic shift: floor((v + 1) / 2) for negative v too
}

int32_t FloorHalf(int32_t v)
{
    return v >> 1;
}

// ceil(n / 2^s), the signal length after s analysis levels.
int32_t BandLength(uint32_t n, uint32_t s)
{
    // Shifting a 32-bit value by 32 or more is undefined, and for block-sized n the ceiling has
    // long since reached 1.
    if (s >= 31)
        return n != 0 ? 1 : 0;
    // For n = 512 and s = 5 this is (31 + 512) >> 5 = 16.
    return static_cast<int32_t>(((uint32_t(1) << s) - 1 + n) >> s);
}

// The extended signal: signal index k lives at work[k - i0 + iLeft].
class Extended
{
public:
    Extended(float* work, int32_t i0, int32_t iLeft) : m_base(work + iLeft), m_i0(i0) {}
    // Negative k is valid within the left extension: with i0 = 0 and iLeft = 4, index -4 is
    // work[0].
    float& operator[](int32_t k) const { return m_base[k - m_i0]; }

private:
    float* m_base;
    int32_t m_i0;
};

// Whole-sample symmetric extension of the n samples at work[iLeft ..] by iLeft cells on the
// left and iRight on the right (n >= 2): the mirror turns at both ends, period 2(n - 1).
void Reflect(float* work, int32_t n, int32_t iLeft, int32_t iRight)
{
    float* x = work + iLeft;
    const int32_t period = 2 * (n - 1);
    // With n = 8 the period is 14, so index -1 maps to 13 and then to 1, and index 8 maps to 6.
    // The end samples themselves are not repeated. The remainder can be negative in C++, hence the
    // correction.
    auto source = [n, period](int32_t k) {
        int32_t m = k % period;
        if (m < 0)
            m += period;
        return m < n ? m : period - m;
    };
    for (int32_t k = 1; k <= iLeft; ++k)
        x[-k] = x[source(-k)];
    for (int32_t k = 0; k < iRight; ++k)
        x[n + k] = x[source(n + k)];
}

// y(k) = y(k) + c * (y(k - 1) + y(k + 1)) for k = 2n + parity, nFirst <= n <= nLast.
void Lift(const Extended& y, int32_t parity, int32_t nFirst, int32_t nLast, float c)
{
    for (int32_t n = nFirst; n <= nLast; ++n)
    {
        const int32_t k = 2 * n + parity;
        y[k] = y[k] + c * (y[k - 1] + y[k + 1]);
    }
}

} // namespace

void ForwardWaveletLevel(float* data, float* work, int32_t i0, int32_t i1, int32_t iLeft, int32_t iRight)
{
    const int32_t n = i1 - i0;
    for (int32_t j = 0; j < n; ++j)
        work[iLeft + j] = data[j];
    Reflect(work, n, iLeft, iRight);

    const Extended y(work, i0, iLeft);
    const int32_t a = CeilHalf(i0);
    const int32_t b = CeilHalf(i1);
    // Each step needs neighbours finished by the step before, so the ranges shrink toward the
    // signal. For indices 0 to 7 the first step updates -3 to 9 and reads -4 to 10, which uses up
    // the extension of 4 cells on the left and 3 on the right.
    Lift(y, 1, a - 2, b, kAlpha);
    Lift(y, 0, a - 1, b, kBeta);
    Lift(y, 1, a - 1, b - 1, kGamma);
    Lift(y, 0, a, b - 1, kDelta);

    float* out = data;
    // Even indices form the low band and odd ones the high band, so 5 samples from index 0 give 3
    // low and 2 high values.
    for (int32_t k = a; k < b; ++k)
        *out++ = y[2 * k] * kAnalysisLow;
    for (int32_t k = FloorHalf(i0); k < FloorHalf(i1); ++k)
        *out++ = y[2 * k + 1] * kAnalysisHigh;
}

void InverseWaveletLevel(float* data, float* work, int32_t i0, int32_t i1, int32_t iLeft, int32_t iRight)
{
    const Extended x(work, i0, iLeft);
    const float* in = data;
    for (int32_t k = CeilHalf(i0); k < CeilHalf(i1); ++k)
        x[2 * k] = *in++ * kSynthesisLow;
    for (int32_t k = FloorHalf(i0); k < FloorHalf(i1); ++k)
        x[2 * k + 1] = *in++ * kSynthesisHigh;
    const int32_t n = i1 - i0;
    // The bands must be interleaved first, because the mirror works on signal order.
    Reflect(work, n, iLeft, iRight);

    const int32_t m0 = FloorHalf(i0);
    const int32_t m1 = FloorHalf(i1);
    // Undoes the last analysis step first. For indices 0 to 7 it updates -2 to 10 and reads -3 to
    // 11, so synthesis needs 3 cells on the left and 4 on the right.
    Lift(x, 0, m0 - 1, m1 + 1, -kDelta);
    Lift(x, 1, m0 - 1, m1, -kGamma);
    Lift(x, 0, m0, m1, -kBeta);
    Lift(x, 1, m0, m1 - 1, -kAlpha);

    for (int32_t j = 0; j < n; ++j)
        data[j] = x[i0 + j];
}

void ForwardWavelet(uint32_t levels, float* data, uint32_t n)
{
    if (n > kQelMaxBlockSize)
        return;
    float work[kQelMaxBlockSize + kQelWaveletMargin];
    int32_t i0 = 0;
    int32_t i1 = static_cast<int32_t>(n);
    for (uint32_t level = 0; level < levels && i1 - i0 >= 2; ++level)
    {
        const int32_t iLeft = (i0 % 2 == 0) ? 4 : 3;
        // An odd end index needs one more cell on the right. The two sides then total at most 8,
        // the margin reserved in work.
        const int32_t iRight = (i1 % 2 != 0) ? 4 : 3;
        ForwardWaveletLevel(data, work, i0, i1, iLeft, iRight);
        i0 = CeilHalf(i0);
        i1 = CeilHalf(i1);
    }
}

void InverseWavelet(uint32_t levels, float* data, uint32_t n)
{
    if (n > kQelMaxBlockSize)
        return;
    float work[kQelMaxBlockSize + kQelWaveletMargin];
    // Here s counts the analysis levels already applied to the band being rebuilt, so 512 samples
    // and 5 levels start with a length of 32 and end with 512.
    for (uint32_t s = levels; s-- > 0;)
    {
        const int32_t i0 = 0;
        const int32_t i1 = BandLength(n, s);
        // Analysis stopped at a band this short, so there is no level to undo. Longer bands may
        // still follow, so the loop goes on.
        if (i1 - i0 < 2)
            continue;
        const int32_t iLeft = (i0 % 2 == 0) ? 3 : 4;
        const int32_t iRight = (i1 % 2 != 0) ? 3 : 4;
        InverseWaveletLevel(data, work, i0, i1, iLeft, iRight);
    }
}
