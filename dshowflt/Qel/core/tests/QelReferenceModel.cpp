/*
 * Recomputes frames from the coding rules with plain containers, as the expected value for the
 * codec. PCM becomes floats, five wavelet levels, truncated integers, zerotree symbols and finally
 * arithmetic-coded bits behind a ten-byte header. The encoder alternates a dominant pass, which
 * finds newly significant coefficients, with a refinement pass that adds one bit to those already
 * found, and it records the symbols it writes. A replay class turns such a record back into
 * coefficients; it must visit them in the encoder's order, because positions are not stored.
 */
#include "QelReferenceModel.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <utility>

namespace QelReferenceModel {
namespace {

// ---- wavelet -----------------------------------------------------------------------------

const float kA = -1.5861343f, kB = -0.052980117f, kG = 0.8829111f, kD = 0.44350687f;

// Mirror index of position p (any integer) into [0, len): whole-sample symmetric.
int Mirror(int p, int len)
{
    // Reflects without repeating the edge sample: with len 4, position 4 maps to 2 and -1 to 1.
    // One reflection may land outside the other end, hence the loop: 11 becomes -5, then 5, then
    // 1. It needs len of at least 2, since with 1 the position would bounce between 1 and -1.
    while (p < 0 || p >= len)
    {
        if (p < 0)
            p = -p;
        if (p >= len)
            p = 2 * (len - 1) - p;
    }
    return p;
}

int DivCeil2(int v)
{
    // Integer division truncates toward zero, so negative values need their own branch: -3 gives
    // -1 here and -2 in DivFloor2.
    return v >= 0 ? (v + 1) / 2 : -((-v) / 2);
}
int DivFloor2(int v)
{
    return v >= 0 ? v / 2 : -((-v + 1) / 2);
}

// One analysis level of x (signal indices 0 .. len-1): low then high band.
std::vector<float> AnalyzeLevel(const std::vector<float>& x)
{
    const int len = static_cast<int>(x.size());
    // The lifting steps reach from index -4 to at most len + 3, so eight mirrored samples on each
    // side are enough.
    const int pad = 8;
    std::vector<float> y(len + 2 * pad);
    for (int k = -pad; k < len + pad; ++k)
        y[k + pad] = x[Mirror(k, len)];
    auto Y = [&](int k) -> float& { return y[k + pad]; };
    const int a = 0, b = DivCeil2(len);
    // Four lifting steps update odd and even positions in turn, in place. Each reads neighbours
    // that the step before has updated, so the order is fixed and the ranges shrink step by step:
    // odd -3..2b+1, even -2..2b, odd -1..2b-1, even 0..2b-2.
    for (int n = a - 2; n <= b; ++n)
        Y(2 * n + 1) = Y(2 * n + 1) + kA * (Y(2 * n) + Y(2 * n + 2));
    for (int n = a - 1; n <= b; ++n)
        Y(2 * n) = Y(2 * n) + kB * (Y(2 * n - 1) + Y(2 * n + 1));
    for (int n = a - 1; n <= b - 1; ++n)
        Y(2 * n + 1) = Y(2 * n + 1) + kG * (Y(2 * n) + Y(2 * n + 2));
    for (int n = a; n <= b - 1; ++n)
        Y(2 * n) = Y(2 * n) + kD * (Y(2 * n - 1) + Y(2 * n + 1));
    std::vector<float> out;
    // The low band gets the extra sample of an odd length, so both bands together again have len
    // values.
    for (int n = a; n < b; ++n)
        out.push_back(Y(2 * n) * 0.8128931f);
    for (int n = 0; n < DivFloor2(len); ++n)
        out.push_back(Y(2 * n + 1) * 0.61508703f);
    return out;
}

// ---- arithmetic coder ----------------------------------------------------------------------

class ArithmeticEncoder
{
public:
    // One count for each of the symbols 0 to 6, starting at 1 so that none has an empty range. The
    // total is therefore 7 for the first symbol.
    ArithmeticEncoder() : counts(7, 1) {}

    void Symbol(int s)
    {
        uint64_t below = 0;
        for (int k = 0; k < s; ++k)
            below += counts[k];
        // The interval is narrowed with the old counts before this symbol's count grows, because a
        // decoder can update its counts only after it knows the symbol.
        Range(below, below + counts[s], Total());
        counts[s] += 1;
    }

    void Finish()
    {
        const uint64_t total = Total();
        // Codes the end marker, symbol 6. The zerotree coder passes symbols 2 to 5 only, so the
        // marker's count is still 1 and it owns the last slot.
        Range(total - 1, total, total);
        // After Range, high is at least 0x40000000. With low below 0x20000000, the bits 01 select
        // 0x20000000..0x3FFFFFFF, which lies inside the interval; otherwise a 1 followed by zeros
        // points at 0x40000000, which does. Pending bits follow the 0 as ones.
        if (low < 0x20000000)
        {
            bits.push_back(0);
            for (uint64_t k = 0; k < pending + 1; ++k)
                bits.push_back(1);
        }
        else
        {
            bits.push_back(1);
        }
        while (bits.size() % 8 != 0)
            bits.push_back(0);
    }

    // Bytes completed so far, as the index past the frame header would count them.
    uint32_t CompleteBytes() const { return static_cast<uint32_t>(bits.size() / 8); }

    std::vector<uint8_t> Bytes() const
    {
        // Rounds down while the loop below visits each bit, so Finish must have padded the bits to
        // whole bytes first. The first bit goes to the top of its byte.
        std::vector<uint8_t> out(bits.size() / 8, 0);
        for (size_t k = 0; k < bits.size(); ++k)
            out[k / 8] = static_cast<uint8_t>(out[k / 8] | (bits[k] << (7 - k % 8)));
        return out;
    }

private:
    uint64_t Total() const
    {
        uint64_t t = 0;
        for (uint64_t c : counts)
            t += c;
        return t;
    }

    void Emit(int bit)
    {
        bits.push_back(bit);
        // Pending bits come from halvings around the midpoint; the next decided bit settles them,
        // and they take the opposite value.
        for (; pending > 0; --pending)
            bits.push_back(1 - bit);
    }

    void Range(uint64_t cumLow, uint64_t cumHigh, uint64_t total)
    {
        const uint64_t step = ((high - low + 1) & 0xFFFFFFFFu) / total;
        const uint64_t newLow = (low + step * cumLow) & 0xFFFFFFFFu;
        // Uses the old low, which is why the new one waits in newLow.
        high = (low + step * cumHigh - 1) & 0xFFFFFFFFu;
        low = newLow;
        // Shifts out bits while the interval lies in one half. The first symbol of a silent block,
        // 5, gives 1533916890..1840700267, all above 0x40000000: bit 1 goes out and
        // 920350132..1533916887 remains.
        for (;;)
        {
            if (high < 0x40000000)
            {
                Emit(0);
                low = (2 * low) & 0xFFFFFFFFu;
                high = (2 * high + 1) & 0xFFFFFFFFu;
            }
            else if (low >= 0x40000000)
            {
                Emit(1);
                low = (2 * low - 0x80000000u) & 0xFFFFFFFFu;
                high = (2 * high - 0x7FFFFFFFu) & 0xFFFFFFFFu;
            }
            else
            {
                break;
            }
        }
        // The interval now straddles the midpoint within the middle half, so the next bit is
        // undecided: it is counted and the interval doubled. It still straddles the midpoint
        // afterwards, so the loop above need not run again.
        while (low >= 0x20000000 && high < 0x60000000)
        {
            ++pending;
            low = (2 * low - 0x40000000u) & 0xFFFFFFFFu;
            high = (2 * high - 0x3FFFFFFFu) & 0xFFFFFFFFu;
        }
    }

    std::vector<uint64_t> counts;
    uint64_t low = 0, high = 0x7FFFFFFF, pending = 0;
    std::vector<int> bits;
};

// ---- zerotree coder ------------------------------------------------------------------------

class ZerotreeEncoder
{
public:
    ZerotreeEncoder(std::vector<int32_t> c, uint32_t limit) : coeffs(std::move(c)), limit(limit) {}

    void Run(int64_t T)
    {
        // T is halved between the passes, so coefficients found at T get their next lower bit at
        // once. For 100 with T = 64, the refinements at 32, 16, 8, 4, 2 and 1 code 1, 0, 0, 1, 0,
        // 0. Finish also runs after a cut, so the payload still ends with the marker.
        while (T != 0)
        {
            if (!Dominant(T))
                break;
            T /= 2;
            if (!Refine(T))
                break;
        }
        coder.Finish();
    }

    std::vector<uint8_t> Payload() const { return coder.Bytes(); }
    const std::vector<int>& Symbols() const { return written; }

private:
    // Writes s; false when the frame has reached its limit.
    bool Put(int s)
    {
        // The symbol is written before the limit is tested, so even a limit of 0 yields one
        // symbol.
        Write(s);
        return 10u + coder.CompleteBytes() < limit;
    }

    void Write(int s)
    {
        coder.Symbol(s);
        written.push_back(s);
    }

    // Works in 64 bits, where the magnitude of INT32_MIN fits.
    static int64_t Abs(int64_t v) { return v < 0 ? -v : v; }

    bool Zerotree(size_t i, int64_t T) const
    {
        // Doubling index 0 gives 0 again, so coefficient 0 has no tree of its own.
        if (i == 0)
            return false;
        const size_t n = coeffs.size();
        size_t first = i, count = 1;
        for (;;)
        {
            // Each generation starts at twice the index and is twice as wide: for 3 it is 6..7,
            // then 12..15. One that does not fit completely is not tested.
            first *= 2;
            count *= 2;
            if (first + count > n)
                return true;
            for (size_t k = first; k < first + count; ++k)
            {
                if (Abs(coeffs[k]) >= T)
                    return false;
            }
        }
    }

    int Classify(size_t i, int64_t T)
    {
        if (Abs(coeffs[i]) >= T)
        {
            // Keeps the magnitude for refinement, then clears the coefficient, so later passes
            // neither find it again nor let it spoil a zerotree. Since this changes state, a
            // coefficient must be classified once per pass.
            significant.push_back({i, Abs(coeffs[i])});
            const int s = coeffs[i] >= 0 ? 2 : 3;
            coeffs[i] = 0;
            return s;
        }
        return Zerotree(i, T) ? 4 : 5;
    }

    bool Dominant(int64_t T)
    {
        if (!Put(Classify(0, T)))
            return false;
        std::deque<std::pair<size_t, int>> fifo;
        fifo.push_back({1, Classify(1, T)});
        bool first = true;
        while (!fifo.empty())
        {
            const auto [i, s] = fifo.front();
            fifo.pop_front();
            if (first)
            {
                // Coefficient 1 is written without a limit test, so once coefficient 0 has passed,
                // a cut can take effect no earlier than here plus one symbol.
                Write(s);
                first = false;
            }
            else if (!Put(s))
            {
                return false;
            }
            // A zerotree root has no symbols below it. Children are classified when queued but
            // written when taken out; the queue keeps both orders equal, so the list of
            // significant coefficients matches the order in which the replay finds them.
            if (s != 4 && 2 * i + 1 < coeffs.size())
            {
                const int left = Classify(2 * i, T);
                const int right = Classify(2 * i + 1, T);
                fifo.push_back({2 * i, left});
                fifo.push_back({2 * i + 1, right});
            }
        }
        return true;
    }

    bool Refine(int64_t T)
    {
        // After the pass at 1 the halved T is 0 and no lower bit is left.
        if (T <= 0)
            return true;
        for (const auto& [index, magnitude] : significant)
        {
            (void)index;
            // The bit is sent as symbol 4 or 5, which share their counts with the zero symbols of
            // the dominant pass.
            if (!Put((magnitude & T) ? 4 : 5))
                return false;
        }
        return true;
    }

    std::vector<int32_t> coeffs;
    uint32_t limit;
    ArithmeticEncoder coder;
    std::vector<int> written;
    std::vector<std::pair<size_t, int64_t>> significant;
};

// Replays a symbol sequence (then end markers) the way the frame's decoder reads it.
class SymbolReplay
{
public:
    // Keeps a reference to the symbols, so the vector must outlive this object.
    SymbolReplay(const std::vector<int>& symbols, size_t n) : symbols(symbols), c(n, 0) {}

    std::vector<int32_t> Run(int64_t T)
    {
        if (T == 0)
            return c;
        for (;;)
        {
            const bool completed = Dominant(T);
            // Halved even after a cut, so 2 * T below is the threshold of the last dominant pass
            // whichever pass was cut.
            T /= 2;
            if (!completed || !Refine(T) || T == 0)
                break;
        }
        if (T != 0)
        {
            // After a cut, each nonzero value moves away from zero by that threshold: 64 found at
            // 64 becomes 128. With T at 0 the values stay as they are.
            for (int32_t& v : c)
                v = v > 0 ? int32_t(v + 2 * T) : v < 0 ? int32_t(v - 2 * T) : 0;
        }
        return c;
    }

private:
    // Past the end this yields the marker 6 on each call.
    int Next() { return next < symbols.size() ? symbols[next++] : 6; }

    // Reads the symbol of coefficient i; false at the end marker.
    bool Read(size_t i, int64_t T, int& s)
    {
        s = Next();
        if (s == 6)
            return false;
        if (s == 2 || s == 3)
        {
            c[i] = int32_t(s == 2 ? T : -T);
            order.push_back(i);
        }
        return true;
    }

    bool Dominant(int64_t T)
    {
        int s;
        // Coefficient 0 is read but not queued; s then holds the symbol of coefficient 1, the root
        // of the queue.
        if (!Read(0, T, s) || !Read(1, T, s))
            return false;
        std::deque<std::pair<size_t, int>> fifo = {{1, s}};
        while (!fifo.empty())
        {
            const auto [i, si] = fifo.front();
            fifo.pop_front();
            if (si == 4 || 2 * i + 1 >= c.size())
                continue;
            for (size_t child : {2 * i, 2 * i + 1})
            {
                if (!Read(child, T, s))
                    return false;
                fifo.push_back({child, s});
            }
        }
        return true;
    }

    bool Refine(int64_t T)
    {
        if (T <= 0)
            return true;
        for (size_t i : order)
        {
            const int s = Next();
            if (s == 6)
                return false;
            // The value has been nonzero since it was found, so its sign is known and the bit adds
            // to the magnitude: 64 + 32 + 4 = 100.
            if (s == 4)
                c[i] = int32_t(c[i] >= 0 ? c[i] + T : c[i] - T);
        }
        return true;
    }

    const std::vector<int>& symbols;
    size_t next = 0;
    std::vector<int32_t> c;
    std::vector<size_t> order;
};

} // namespace

std::vector<float> Analyze(const std::vector<float>& block)
{
    std::vector<float> out = block;
    size_t len = block.size();
    for (int level = 0; level < 5; ++level)
    {
        std::vector<float> band(out.begin(), out.begin() + len);
        band = AnalyzeLevel(band);
        std::copy(band.begin(), band.end(), out.begin());
        // The next level works on the low band alone. A block of 128 is halved to 64, 32, 16, 8
        // and 4, so the coarsest values end up in front and the children of i lie at 2i and 2i +
        // 1.
        len = (len + 1) / 2;
    }
    return out;
}

std::vector<int32_t> Quantize(const std::vector<float>& coeffs)
{
    std::vector<int32_t> out;
    // The cast truncates toward zero, so -2.7 becomes -2.
    for (float f : coeffs)
        out.push_back(static_cast<int32_t>(f * 1.0f));
    return out;
}

Encoding EncodeCoefficients(std::vector<int32_t> coeffs, uint32_t budget, uint32_t blockNumber)
{
    int64_t largest = 0;
    for (int32_t c : coeffs)
        largest = std::max<int64_t>(largest, c < 0 ? -int64_t(c) : c);
    int64_t T0 = 1;
    // Finds the largest power of two not above the maximum, or 1 for an all-zero block. The two
    // threshold bytes of the header can hold it for magnitudes up to 65535.
    while (T0 * 2 <= largest)
        T0 *= 2;
    // The subtraction wraps for budgets 0 and 1 to a limit near 2^32, which in effect means no
    // limit; budget 2 gives 0.
    ZerotreeEncoder ezw(std::move(coeffs), static_cast<uint32_t>(budget - 2u));
    ezw.Run(T0);
    const std::vector<uint8_t> payload = ezw.Payload();
    const uint32_t length = static_cast<uint32_t>(10 + payload.size());
    std::vector<uint8_t> frame = {0xFF,
                                  0xF1,
                                  uint8_t(blockNumber >> 24),
                                  uint8_t(blockNumber >> 16),
                                  uint8_t(blockNumber >> 8),
                                  uint8_t(blockNumber),
                                  uint8_t(length >> 8),
                                  uint8_t(length),
                                  uint8_t(T0 >> 8),
                                  uint8_t(T0)};
    frame.insert(frame.end(), payload.begin(), payload.end());
    return Encoding{frame, ezw.Symbols(), T0};
}

std::vector<int32_t> Reconstruct(const std::vector<int>& symbols, size_t n, int64_t T0)
{
    return SymbolReplay(symbols, n).Run(T0);
}

std::vector<uint8_t> EncodePcm(const std::vector<uint8_t>& pcm, uint32_t bitsPerSample, uint32_t blockSize,
                               uint32_t budget, uint32_t blockNumber)
{
    std::vector<float> block(blockSize);
    for (uint32_t i = 0; i < blockSize; ++i)
    {
        // 8-bit samples are unsigned around 128. Other widths are read as 16-bit, low byte first:
        // bytes 00 80 give 32768, which becomes -32768.
        if (bitsPerSample == 8)
            block[i] = float(int(pcm[i]) - 128);
        else
            block[i] = float(int16_t(uint16_t(pcm[2 * i] + 256 * pcm[2 * i + 1])));
    }
    return EncodeCoefficients(Quantize(Analyze(block)), budget, blockNumber).frame;
}

} // namespace QelReferenceModel
