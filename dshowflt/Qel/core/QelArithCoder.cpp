/*
 * Adaptive arithmetic coding over a 31-bit interval. Each symbol narrows the interval in
 * proportion to its count, and leading bits that both ends agree on are shifted out to the stream.
 * The decoder repeats the same narrowing and shifting while tracking a 31-bit window of the
 * stream, so both sides must start from equal models and update them in the same order. Encoding
 * runs init, symbols, flush; decoding runs start, then symbols.
 */
#include "QelArithCoder.h"

namespace {

constexpr uint32_t kTop = 0x7FFFFFFFu;
constexpr uint32_t kHalf = 0x40000000u;
constexpr uint32_t kQuarter = 0x20000000u;
constexpr uint32_t kThreeQuarters = 0x60000000u;

// Writes a decided bit followed by the bits owed from straddling the middle, which are its
// opposite: with two pending, a 0 goes out as 011.
void PutBitWithPending(QEL_ARITH_CODER* coder, uint32_t bit)
{
    BitWriterPut(coder->pStream, bit);
    for (; coder->uPending != 0; --coder->uPending)
        BitWriterPut(coder->pStream, bit ^ 1u);
}

void NarrowRange(QEL_ARITH_CODER* coder, uint32_t cumLow, uint32_t cumHigh)
{
    // Both ends derive from the old low, so uLow is replaced last. With low 0 and step 100, counts
    // 2 to 5 give 200 to 499, and the next slot starts at 500. uStep must already be set for the
    // current total.
    const uint32_t low = coder->uLow + coder->uStep * cumLow;
    coder->uHigh = coder->uLow + coder->uStep * cumHigh - 1;
    coder->uLow = low;
}

} // namespace

void ArithModelInit(QEL_ARITH_MODEL* model)
{
    model->uTotal = kQelArithSymbols;
    // Starting at 1 gives each symbol a slot of nonzero width, so it can be coded before it has
    // ever been seen. uTotal must remain the sum of the counts.
    for (uint32_t& c : model->uCount)
        c = 1;
}

void ArithEncoderInit(QEL_ARITH_CODER* coder, QEL_ARITH_MODEL* model, QEL_STREAM* stream)
{
    coder->uLow = 0;
    coder->uHigh = kTop;
    coder->uPending = 0;
    coder->uStep = 0;
    coder->uValue = 0;
    coder->pModel = model;
    coder->pStream = stream;
    stream->uByte = 0;
    stream->uBits = 0;
}

void ArithEncodeRange(QEL_ARITH_CODER* coder, uint32_t cumLow, uint32_t cumHigh, uint32_t total)
{
    // Needs cumLow < cumHigh <= total, and a total small enough for a nonzero step. For counts 0
    // to 1 of 4 on a fresh coder, the step is 0x20000000 and the interval 0 to 0x1FFFFFFF; two 0
    // bits go out and the full range is back.
    coder->uStep = (coder->uHigh - coder->uLow + 1) / total;
    NarrowRange(coder, cumLow, cumHigh);
    for (;;)
    {
        if (coder->uHigh < kHalf)
        {
            PutBitWithPending(coder, 0);
            coder->uLow = 2 * coder->uLow;
            coder->uHigh = 2 * coder->uHigh + 1;
        }
        else if (coder->uLow >= kHalf)
        {
            PutBitWithPending(coder, 1);
            coder->uLow = 2 * coder->uLow - 0x80000000u;
            coder->uHigh = 2 * coder->uHigh - 0x7FFFFFFFu;
        }
        else
        {
            break;
        }
    }
    // The interval straddles the middle within the two central quarters, so the next bit is still
    // unknown. Widening it around the middle and counting an owed bit keeps the range above a
    // quarter, so that the next division retains precision.
    while (coder->uLow >= kQuarter && coder->uHigh < kThreeQuarters)
    {
        ++coder->uPending;
        coder->uLow = 2 * coder->uLow - 0x40000000u;
        coder->uHigh = 2 * coder->uHigh - 0x3FFFFFFFu;
    }
}

void ArithEncodeSymbol(QEL_ARITH_CODER* coder, uint32_t symbol)
{
    QEL_ARITH_MODEL* model = coder->pModel;
    uint32_t cumLow = 0;
    for (uint32_t s = 0; s < symbol; ++s)
        cumLow += model->uCount[s];
    ArithEncodeRange(coder, cumLow, cumLow + model->uCount[symbol], model->uTotal);
    // The model changes only after the symbol is coded, because the decoder can update its own
    // only once it knows the symbol.
    ++model->uCount[symbol];
    ++model->uTotal;
}

void ArithEncoderFlush(QEL_ARITH_CODER* coder)
{
    const uint32_t total = coder->pModel->uTotal;
    // Codes the topmost count, which ArithDecodeSymbol resolves to kQelEndSymbol.
    ArithEncodeRange(coder, total - 1, total, total);
    if (coder->uLow < kQuarter)
    {
        // Picks a point inside the final interval: 01 here, with the owed 1 bits in between, so
        // two pending bits give 0111.
        BitWriterPut(coder->pStream, 0);
        for (uint32_t i = 0; i <= coder->uPending; ++i)
            BitWriterPut(coder->pStream, 1);
    }
    else
    {
        // The owed 0 bits are left out: the reader supplies 0 past the end.
        BitWriterPut(coder->pStream, 1);
    }
    coder->uPending = 0;
    BitWriterFlush(coder->pStream);
}

void ArithDecoderStart(QEL_ARITH_CODER* coder, QEL_ARITH_MODEL* model, QEL_STREAM* stream)
{
    // Shares the encoder's setup, which also resets the stream's bit state, so it must come before
    // the 31 bits that fill the window are read.
    ArithEncoderInit(coder, model, stream);
    for (int i = 0; i < 31; ++i)
        coder->uValue = 2 * coder->uValue + BitReaderGet(stream);
}

uint32_t ArithDecodeTarget(QEL_ARITH_CODER* coder, uint32_t total)
{
    // The step is kept for ArithDecodeUpdate, which must follow with the slot containing the
    // returned target before another target is asked for.
    coder->uStep = (coder->uHigh - coder->uLow + 1) / total;
    return (coder->uValue - coder->uLow) / coder->uStep;
}

void ArithDecodeUpdate(QEL_ARITH_CODER* coder, uint32_t cumLow, uint32_t cumHigh)
{
    QEL_STREAM* stream = coder->pStream;
    NarrowRange(coder, cumLow, cumHigh);
    for (;;)
    {
        if (coder->uHigh < kHalf)
        {
            coder->uLow = 2 * coder->uLow;
            coder->uHigh = 2 * coder->uHigh + 1;
            coder->uValue = 2 * coder->uValue + BitReaderGet(stream);
        }
        else if (coder->uLow >= kHalf)
        {
            coder->uLow = 2 * coder->uLow - 0x80000000u;
            coder->uHigh = 2 * coder->uHigh - 0x7FFFFFFFu;
            // The value gets the same shift and offset as the two ends, so its place within the
            // interval is preserved. No owed bits are counted here, since the window already holds
            // the actual bits.
            coder->uValue = 2 * coder->uValue + BitReaderGet(stream) - 0x80000000u;
        }
        else
        {
            break;
        }
    }
    while (coder->uLow >= kQuarter && coder->uHigh < kThreeQuarters)
    {
        coder->uLow = 2 * coder->uLow - 0x40000000u;
        coder->uHigh = 2 * coder->uHigh - 0x3FFFFFFFu;
        coder->uValue = 2 * coder->uValue + BitReaderGet(stream) - 0x40000000u;
    }
}

uint32_t ArithDecodeSymbol(QEL_ARITH_CODER* coder)
{
    QEL_ARITH_MODEL* model = coder->pModel;
    const uint32_t target = ArithDecodeTarget(coder, model->uTotal);
    uint32_t s = 0;
    uint32_t cumLow = 0;
    // Finds the slot that contains the target. Rounding the step down leaves a strip above the
    // last slot, where a target can reach the total or more; the bound ends the search at
    // kQelEndSymbol.
    while (s < kQelEndSymbol && cumLow + model->uCount[s] <= target)
    {
        cumLow += model->uCount[s];
        ++s;
    }
    ArithDecodeUpdate(coder, cumLow, cumLow + model->uCount[s]);
    ++model->uCount[s];
    ++model->uTotal;
    return s;
}
