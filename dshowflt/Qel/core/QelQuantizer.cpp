/*
 * Converts wavelet coefficients to integers and back, one band at a time. Both directions use the
 * same band walk, so a coefficient is divided by the weight that multiplied it.
 */
#include "QelQuantizer.h"

namespace {

int32_t TruncateSaturated(float v)
{
    // Only NaN differs from itself. It and the out-of-range values must be caught before the cast,
    // which is undefined for them.
    if (v != v)
        return 0;
    if (v >= 2147483648.0f)
        return INT32_MAX;
    if (v <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Calls visit(first, end, weight) for each band: the high bands from the finest level up,
// then the lowest band.
template <typename Visit>
void ForEachBand(const QEL_CODEC_PARAMS& params, Visit visit)
{
    uint32_t n = params.BlockSize;
    for (uint32_t k = 0; k < params.uWaveletLevels && k < kQelBandWeights; ++k)
    {
        // With 512 samples and 5 levels the high bands start at 256, 128, 64, 32 and 16, which
        // leaves 0 to 15 as the lowest band.
        const uint32_t h = (n + 1) / 2;
        visit(h, n, params.fBandWeight[k]);
        n = h;
    }
    visit(0u, n, params.fLowBandWeight);
}

} // namespace

void QelQuantize(const QEL_CODEC_PARAMS& params, const float* coeffs, int32_t* quantized)
{
    ForEachBand(params, [&](uint32_t first, uint32_t end, float weight) {
        for (uint32_t i = first; i < end; ++i)
            quantized[i] = TruncateSaturated(coeffs[i] * weight);
    });
}

void QelDequantize(const QEL_CODEC_PARAMS& params, const int32_t* quantized, float* coeffs)
{
    ForEachBand(params, [&](uint32_t first, uint32_t end, float weight) {
        for (uint32_t i = first; i < end; ++i)
            coeffs[i] = static_cast<float>(quantized[i]) / weight;
    });
}
