/*
 * Scores the five PNG row filters over one row and returns the one with the lowest total. The row
 * is split into three stretches that add to the same Costs: the first pixel, then blocks of
 * sixteen bytes where SSE2 is available, then the remaining bytes one by one. The block code must
 * give exactly the scalar sums, otherwise the chosen filter would depend on the build. No filtered
 * bytes are stored; only the totals survive.
 */
#include "ScrPngFilter.h"

#include <algorithm>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
constexpr size_t kPixelBytes = 3;
constexpr size_t kFilters = 5;

struct Costs
{
    // Indexed by the numeric value of ScrPngFilter, so the order of the sums must match the enum.
    uint32_t of[kFilters];
};

// A filtered byte's distance from zero when it is read as signed.
uint32_t Cost(uint32_t filtered)
{
    // Differences arrive as wrapped 32-bit values and only the low byte counts: 5 - 10 ends in
    // 251, whose cost is min(251, 5) = 5.
    const auto byte = static_cast<uint8_t>(filtered);
    return std::min<uint32_t>(byte, static_cast<uint8_t>(0u - byte));
}

uint32_t PaethPredictor(uint32_t left, uint32_t above, uint32_t aboveLeft)
{
    // With the estimate p = left + above - aboveLeft, the distance from p to left reduces to
    // |above - aboveLeft|, and likewise for above. For left 10, above 20, corner 12, p is 18; the
    // distances are 8, 2 and 6, so above is predicted.
    const int32_t toLeft = std::abs(static_cast<int32_t>(above) - static_cast<int32_t>(aboveLeft));
    const int32_t toAbove = std::abs(static_cast<int32_t>(left) - static_cast<int32_t>(aboveLeft));
    const int32_t toAboveLeft = std::abs(static_cast<int32_t>(left + above) - 2 * static_cast<int32_t>(aboveLeft));
    // Ties go to left, then above, then the corner, the order the PNG standard fixes; a decoder
    // predicts the same way.
    if (toLeft <= toAbove && toLeft <= toAboveLeft)
        return left;
    return toAbove <= toAboveLeft ? above : aboveLeft;
}

// The first pixel has no left neighbour: "sub" keeps its bytes, "average"
// halves the byte above and "Paeth" predicts the byte above.
void AddFirstPixel(const uint8_t* row, const uint8_t* above, size_t bytes, Costs& costs)
{
    // The minimum keeps a row shorter than one pixel within bounds.
    for (size_t i = 0; i < std::min(bytes, kPixelBytes); ++i)
    {
        const uint32_t value = row[i];
        const uint32_t b = above[i];
        costs.of[0] += Cost(value);
        costs.of[1] += Cost(value);
        costs.of[2] += Cost(value - b);
        costs.of[3] += Cost(value - (b >> 1));
        costs.of[4] += Cost(value - b);
    }
}

// Bytes `from` to `to` (exclusive), from the second pixel on.
void AddBytes(const uint8_t* row, const uint8_t* above, size_t from, size_t to, Costs& costs)
{
    for (size_t i = from; i < to; ++i)
    {
        const uint32_t value = row[i];
        const uint32_t a = row[i - kPixelBytes];
        const uint32_t b = above[i];
        const uint32_t c = above[i - kPixelBytes];
        costs.of[0] += Cost(value);
        costs.of[1] += Cost(value - a);
        costs.of[2] += Cost(value - b);
        costs.of[3] += Cost(value - ((a + b) >> 1));
        costs.of[4] += Cost(value - PaethPredictor(a, b, c));
    }
}

#if defined(__SSE2__)
// The same sums sixteen bytes at a time.
__m128i Select(__m128i mask, __m128i whenSet, __m128i whenClear)
{
    // Works bit by bit, so each lane of the mask must be all ones or all zeros, as the compare
    // instructions leave it.
    return _mm_or_si128(_mm_and_si128(mask, whenSet), _mm_andnot_si128(mask, whenClear));
}

__m128i Abs16(__m128i value)
{
    // SSE2 has no 16-bit absolute value, so the larger of the value and its negative is taken.
    return _mm_max_epi16(value, _mm_sub_epi16(_mm_setzero_si128(), value));
}

// Paeth's predictor on eight 16-bit lanes.
__m128i PaethPredictor16(__m128i left, __m128i above, __m128i aboveLeft)
{
    // Inputs are bytes widened to 16 bits, so differences stay within 255 and their sum within
    // 510, far from overflow.
    const __m128i fromAbove = _mm_sub_epi16(above, aboveLeft);
    const __m128i fromLeft = _mm_sub_epi16(left, aboveLeft);
    const __m128i toLeft = Abs16(fromAbove);
    const __m128i toAbove = Abs16(fromLeft);
    const __m128i toAboveLeft = Abs16(_mm_add_epi16(fromAbove, fromLeft));
    // The scalar "less or equal" tests are inverted into "greater than", the compare SSE2 offers,
    // which keeps the same tie order.
    const __m128i notLeft = _mm_or_si128(_mm_cmpgt_epi16(toLeft, toAbove), _mm_cmpgt_epi16(toLeft, toAboveLeft));
    const __m128i aboveOrCorner = Select(_mm_cmpgt_epi16(toAbove, toAboveLeft), aboveLeft, above);
    return Select(notLeft, aboveOrCorner, left);
}

// The sixteen costs of `filtered` added into two 64-bit lanes of `sum`.
__m128i AddCosts(__m128i sum, __m128i filtered)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i cost = _mm_min_epu8(filtered, _mm_sub_epi8(zero, filtered));
    // The sum of absolute differences against zero adds up eight bytes per 64-bit half, so no byte
    // total can overflow.
    return _mm_add_epi64(sum, _mm_sad_epu8(cost, zero));
}

uint32_t LaneTotal(__m128i sum)
{
    // Taking the low 32 bits of each lane agrees with the scalar uint32_t sums, which wrap in the
    // same way.
    return static_cast<uint32_t>(_mm_cvtsi128_si32(sum)) +
           static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(sum, 8)));
}

// Adds the bytes from `from` on in blocks of sixteen; returns where the
// blocks end.
size_t AddBlocks(const uint8_t* row, const uint8_t* above, size_t from, size_t bytes, Costs& costs)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i lowBit = _mm_set1_epi8(1);
    __m128i sums[kFilters] = {zero, zero, zero, zero, zero};
    size_t i = from;
    // `from` must be at least one pixel in, since the loads for a and c reach three bytes back.
    // Unaligned loads are used because these addresses differ in alignment.
    for (; i + 16 <= bytes; i += 16)
    {
        const auto load = [](const uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
        const __m128i x = load(row + i);
        const __m128i a = load(row + i - kPixelBytes);
        const __m128i b = load(above + i);
        const __m128i c = load(above + i - kPixelBytes);
        sums[0] = AddCosts(sums[0], x);
        sums[1] = AddCosts(sums[1], _mm_sub_epi8(x, a));
        sums[2] = AddCosts(sums[2], _mm_sub_epi8(x, b));
        // The rounded-up mean less the bit it rounded up by.
        const __m128i mean = _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), lowBit));
        sums[3] = AddCosts(sums[3], _mm_sub_epi8(x, mean));
        const __m128i low =
            PaethPredictor16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(c, zero));
        const __m128i high =
            PaethPredictor16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(c, zero));
        // Predictions are always one of three input bytes, so packing back to bytes never
        // saturates, and low before high restores the byte order.
        sums[4] = AddCosts(sums[4], _mm_sub_epi8(x, _mm_packus_epi16(low, high)));
    }
    for (size_t filter = 0; filter < kFilters; ++filter)
        costs.of[filter] += LaneTotal(sums[filter]);
    return i;
}
#else
size_t AddBlocks(const uint8_t*, const uint8_t*, size_t from, size_t, Costs&)
{
    // No blocks are taken, so AddBytes covers everything after the first pixel.
    return from;
}
#endif
} // namespace

// Both pointers must have `bytes` readable bytes; `previous` is read unconditionally, so the first
// row of a picture needs a row to stand above it too.
ScrPngFilter ScrChoosePngFilter(const uint8_t* row, const uint8_t* previous, size_t bytes)
{
    Costs costs{};
    AddFirstPixel(row, previous, bytes, costs);
    // Blocks start at the second pixel, and AddBytes resumes where they end: a 40-byte row gives 3
    // bytes, two blocks up to 35, then 5 single bytes.
    const size_t blocksEnd = AddBlocks(row, previous, kPixelBytes, bytes, costs);
    AddBytes(row, previous, blocksEnd, bytes, costs);
    size_t best = 0;
    for (size_t filter = 1; filter < kFilters; ++filter)
    {
        // The strict compare keeps the lower-numbered filter on equal totals.
        if (costs.of[filter] < costs.of[best])
            best = filter;
    }
    return static_cast<ScrPngFilter>(best);
}
