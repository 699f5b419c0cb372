/*
 * Rebuilds wavelet coefficients from a payload by repeating the encoder's passes. Starting at T0,
 * a dominant pass finds newly significant coefficients, T is halved, and a refinement pass adds
 * one more bit to those found so far. All passes share one adaptive model, one coder and the list
 * m_significant, so symbols must be read in exactly the order they were written. An end marker
 * stops the decoding at any point, and what was decoded until then is kept.
 */
#include "QelEzwDecoder.h"

#include "QelArithCoder.h"
#include "QelEzwSymbols.h"
#include "QelFormats.h"
#include "QelResult.h"
#include "QelScanQueue.h"

namespace {

constexpr uint32_t kPayloadThresholdBytes = 2;

class EzwPassDecoder
{
public:
    EzwPassDecoder(int32_t* tree, uint32_t n, QEL_STREAM* stream) : m_tree(tree), m_n(n)
    {
        // The model adapts with the symbols, so it has to start in the same state as the
        // encoder's.
        ArithModelInit(&m_model);
        ArithDecoderStart(&m_coder, &m_model, stream);
    }

    void DecodePasses(uint32_t T)
    {
        if (T == 0)
            return;
        for (;;)
        {
            // Traced for 13 with T0 = 8: the dominant pass sets 8, the refinement at 4 makes it
            // 12, the one at 2 adds nothing, and the one at 1 gives 13.
            const int result = DominantPass(T);
            T >>= 1;
            if (result < 0 || RefinementPass(T) < 0 || T == 0)
                break;
        }
        // T is already halved here. It is 0 once the dominant pass at threshold 1 has run, and the
        // values then stay as decoded.
        if (T != 0)
            MoveAwayFromZero(static_cast<int32_t>(2 * T));
    }

private:
    // Decodes the symbol of coefficient i at threshold T; kQelEndSymbol ends the pass.
    uint32_t DecodeCoefficient(uint32_t i, uint32_t T)
    {
        const uint32_t symbol = ArithDecodeSymbol(&m_coder);
        if (symbol == kEzwPositive || symbol == kEzwNegative)
        {
            // A coefficient already significant can only come from damaged data; listing it
            // once keeps the list within the block.
            if (m_tree[i] == 0)
                m_significant[m_significantCount++] = i;
            const int32_t value = static_cast<int32_t>(T);
            m_tree[i] = symbol == kEzwPositive ? value : -value;
        }
        return symbol;
    }

    bool DecodeAndQueue(uint32_t i, uint32_t T)
    {
        const uint32_t symbol = DecodeCoefficient(i, T);
        if (symbol == kQelEndSymbol)
            return false;
        m_queue.Push(i, symbol);
        return true;
    }

    int DominantPass(uint32_t T)
    {
        // Coefficient 0 stays out of the queue: its children by the 2i rule would be 0 and 1, so
        // it would queue itself again.
        if (DecodeCoefficient(0, T) == kQelEndSymbol)
            return -1;
        m_queue.Clear();
        if (!DecodeAndQueue(1, T))
            return -1;
        while (!m_queue.Empty())
        {
            const QelScanQueue::Entry entry = m_queue.Pop();
            const uint32_t child = 2 * entry.index;
            // Below a zerotree root nothing was coded, so its children must not be read. The index
            // test ends the descent at the leaves: with 512 coefficients, 255 still has children
            // 510 and 511, but 256 has none.
            if (entry.symbol != kEzwZerotreeRoot && child + 1 < m_n)
            {
                if (!DecodeAndQueue(child, T) || !DecodeAndQueue(child + 1, T))
                    return -1;
            }
        }
        return 1;
    }

    int RefinementPass(uint32_t T)
    {
        // Below threshold 1 there is no bit left to refine, and the encoder writes none.
        if (T == 0)
            return 1;
        const int32_t step = static_cast<int32_t>(T);
        for (uint32_t k = 0; k < m_significantCount; ++k)
        {
            const uint32_t symbol = ArithDecodeSymbol(&m_coder);
            if (symbol == kQelEndSymbol)
                return -1;
            if (symbol == kEzwRefineOne)
            {
                int32_t& c = m_tree[m_significant[k]];
                // The step follows the sign, so a refinement bit always increases the magnitude.
                c = c >= 0 ? c + step : c - step;
            }
        }
        return 1;
    }

    void MoveAwayFromZero(int32_t step)
    {
        for (uint32_t i = 0; i < m_n; ++i)
        {
            if (m_tree[i] > 0)
                m_tree[i] += step;
            else if (m_tree[i] < 0)
                m_tree[i] -= step;
        }
    }

    int32_t* m_tree;
    uint32_t m_n;
    QEL_ARITH_MODEL m_model;
    QEL_ARITH_CODER m_coder;
    QelScanQueue m_queue;
    uint32_t m_significant[kQelMaxBlockSize];
    uint32_t m_significantCount = 0;
};

} // namespace

int EzwDecodeFrame(int32_t* coeffs, uint32_t n, const uint8_t* payload, uint32_t payloadLength)
{
    if (coeffs == nullptr || n < 2 || n > kQelMaxBlockSize || n % 2 != 0)
        return QEL_E_PARAMS;
    if (payload == nullptr || payloadLength < kPayloadThresholdBytes)
        return QEL_E_FRAME;
    // Coefficients the passes never reach must read as 0, and DecodeCoefficient takes 0 to mean
    // not yet significant.
    for (uint32_t i = 0; i < n; ++i)
        coeffs[i] = 0;
    const uint32_t T0 = (uint32_t(payload[0]) << 8) | payload[1];
    QEL_STREAM stream;
    BitReaderInit(&stream, payload, kPayloadThresholdBytes, payloadLength);
    EzwPassDecoder(coeffs, n, &stream).DecodePasses(T0);
    return QEL_OK;
}
