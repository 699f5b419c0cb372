/*
 * Codes a block of integer coefficients bit plane by bit plane, most significant first, so that
 * coding can stop after any symbol and still leave a decodable frame. EzwEncodeFrame clamps the
 * values, picks T0 and runs the passes; each threshold gets a dominant pass for new coefficients,
 * then a refinement pass at half of it. Coder, model, queue and the list of significant
 * coefficients carry over from symbol to symbol. The header is written last, because it needs the
 * final length.
 */
#include "QelEzwEncoder.h"

#include "QelArithCoder.h"
#include "QelEzwSymbols.h"
#include "QelFormats.h"
#include "QelFrameHeader.h"
#include "QelScanQueue.h"

namespace {

// Bytes kept free for ending the coding: the end marker, the final bits and the last partial
// byte take fewer than this (beyond the bits already owed).
constexpr uint32_t kFlushReserve = 8;
// The frame length field has 16 bits; capping the capacity here keeps the later cast of uIndex
// lossless.
constexpr uint32_t kMaxFrameLength = 0xFFFF;

uint32_t Magnitude(int32_t c)
{
    // Negating as unsigned avoids signed overflow for -2^31.
    return c < 0 ? 0u - static_cast<uint32_t>(c) : static_cast<uint32_t>(c);
}

class EzwPassEncoder
{
public:
    EzwPassEncoder(int32_t* tree, uint32_t n, QEL_STREAM* stream, uint32_t limit)
        : m_tree(tree), m_n(n), m_stream(stream), m_limit(limit)
    {
        ArithModelInit(&m_model);
        ArithEncoderInit(&m_coder, &m_model, stream);
    }

    void EncodePasses(uint32_t T)
    {
        while (T != 0)
        {
            if (DominantPass(T) < 0)
                break;
            T >>= 1;
            if (RefinementPass(T) < 0)
                break;
        }
        // Runs however the passes ended, so the decoder also finds an end marker after an early
        // stop.
        ArithEncoderFlush(&m_coder);
    }

private:
    // Keeps the magnitude because Classify sets the tree cell to 0, while later refinement passes
    // still need its lower bits.
    struct Significant
    {
        uint32_t index;
        uint32_t magnitude;
    };

    // After writing a symbol: has the frame reached its budget, or the room its buffer has left?
    bool LimitReached() const
    {
        const uint32_t used = m_stream->uIndex;
        // For a budget of 46 the limit is 44, so coding stops once 44 bytes, header included, are
        // stored.
        if (used >= m_limit)
            return true;
        // Owed bits are not in the stream yet but will take room, so they count as used. With a
        // capacity of 32 and none owed, coding stops at 24 bytes.
        return uint64_t(used) + m_coder.uPending / 8 + kFlushReserve >= m_stream->uBufferSize;
    }

    bool Code(uint32_t symbol)
    {
        ArithEncodeSymbol(&m_coder, symbol);
        return !LimitReached();
    }

    uint32_t Classify(uint32_t i, uint32_t T)
    {
        const uint32_t magnitude = Magnitude(m_tree[i]);
        if (magnitude >= T)
        {
            const uint32_t symbol = m_tree[i] >= 0 ? kEzwPositive : kEzwNegative;
            m_significant[m_significantCount++] = Significant{i, magnitude};
            // From now on the cell counts as insignificant, so it is never listed twice and no
            // longer keeps its ancestors from being zerotree roots at lower thresholds.
            m_tree[i] = 0;
            return symbol;
        }
        return EzwIsZerotree(m_tree, m_n, i, T) ? kEzwZerotreeRoot : kEzwIsolatedZero;
    }

    int DominantPass(uint32_t T)
    {
        if (!Code(Classify(0, T)))
            return -1;
        m_queue.Clear();
        m_queue.Push(1, Classify(1, T));
        QelScanQueue::Entry entry = m_queue.Pop();
        ArithEncodeSymbol(&m_coder, entry.symbol);
        for (;;)
        {
            const uint32_t child = 2 * entry.index;
            if (entry.symbol != kEzwZerotreeRoot && child + 1 < m_n)
            {
                // Children are classified only after their parent, so the parent's zerotree test
                // still saw their values before any were set to 0 in this pass. The decoder reads
                // symbols as it queues them, which matches this order only while the queue is
                // first in, first out.
                m_queue.Push(child, Classify(child, T));
                m_queue.Push(child + 1, Classify(child + 1, T));
            }
            if (m_queue.Empty())
                return 1;
            entry = m_queue.Pop();
            if (!Code(entry.symbol))
                return -1;
        }
    }

    int RefinementPass(uint32_t T)
    {
        if (T == 0)
            return 1;
        for (uint32_t k = 0; k < m_significantCount; ++k)
        {
            // The list includes coefficients found in the dominant pass just before. For 13, the
            // bits at 4, 2 and 1 are coded as one, zero, one.
            if (!Code((m_significant[k].magnitude & T) != 0 ? kEzwRefineOne : kEzwRefineZero))
                return -1;
        }
        return 1;
    }

    int32_t* m_tree;
    uint32_t m_n;
    QEL_STREAM* m_stream;
    uint32_t m_limit;
    QEL_ARITH_MODEL m_model;
    QEL_ARITH_CODER m_coder;
    QelScanQueue m_queue;
    // Every coefficient becomes significant at most once: it is zeroed when it does.
    Significant m_significant[kQelMaxBlockSize];
    uint32_t m_significantCount = 0;
};

} // namespace

uint32_t MaxAbsCoefficient(const int32_t* tree, uint32_t n)
{
    uint32_t largest = 0;
    for (uint32_t i = 0; i < n; ++i)
    {
        const uint32_t m = Magnitude(tree[i]);
        if (m > largest)
            largest = m;
    }
    return largest;
}

bool EzwIsZerotree(const int32_t* tree, uint32_t n, uint32_t i, uint32_t T)
{
    if (i == 0)
        return false;
    // Each round covers one generation: for i = 3 and n = 16 these are cells 6 to 7, then 12 to
    // 15. A leaf has no round at all, so once insignificant it is coded as a root.
    for (uint32_t first = 2 * i, end = 2 * (i + 1); end <= n; first *= 2, end *= 2)
    {
        for (uint32_t k = first; k < end; ++k)
        {
            if (Magnitude(tree[k]) >= T)
                return false;
        }
    }
    return true;
}

uint32_t EzwEncodeFrame(int32_t* coeffs, uint32_t n, uint8_t* frame, size_t frameCapacity, uint32_t budget,
                        uint32_t blockNumber)
{
    if (coeffs == nullptr || frame == nullptr || n < 2 || n > kQelMaxBlockSize || n % 2 != 0 ||
        frameCapacity < kQelMinFrameCapacity)
        return 0;
    // Clamping keeps T0 at 32768 or below, within its 16-bit header field.
    for (uint32_t i = 0; i < n; ++i)
    {
        if (coeffs[i] > kEzwMaxMagnitude)
            coeffs[i] = kEzwMaxMagnitude;
        else if (coeffs[i] < -kEzwMaxMagnitude)
            coeffs[i] = -kEzwMaxMagnitude;
    }

    const uint32_t largest = MaxAbsCoefficient(coeffs, n);
    uint32_t T0 = 1;
    // Finds the largest power of two not above the largest magnitude: 13 gives 8. A block of zeros
    // keeps T0 = 1, so one pass is still coded.
    while (T0 <= largest / 2)
        T0 <<= 1;

    const uint32_t capacity = frameCapacity > kMaxFrameLength ? kMaxFrameLength : static_cast<uint32_t>(frameCapacity);
    QEL_STREAM stream;
    // Writing starts behind the header bytes, which are filled in once the length is known.
    BitWriterInit(&stream, frame, kQelFrameHeaderSize, capacity);
    // A budget of 0 or 1 wraps to a limit no frame reaches.
    EzwPassEncoder(coeffs, n, &stream, budget - 2).EncodePasses(T0);
    if (stream.bTruncated)
        return 0; // the reserve kept for the end did not suffice: no frame rather than a damaged one

    QelWriteFrameHeader(frame, blockNumber, static_cast<uint16_t>(stream.uIndex), static_cast<uint16_t>(T0));
    return stream.uIndex;
}
