#include "QelArithCoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Coded
{
    std::vector<uint8_t> bytes;
    bool upperCaseFlush = false; // the flush wrote a single final bit
};

Coded Encode(const std::vector<uint32_t>& symbols)
{
    Coded out;
    out.bytes.assign(4096, 0xAA);
    QEL_STREAM stream;
    QEL_ARITH_MODEL model;
    QEL_ARITH_CODER coder;
    BitWriterInit(&stream, out.bytes.data(), 0, 4096);
    ArithModelInit(&model);
    ArithEncoderInit(&coder, &model, &stream);
    for (uint32_t s : symbols)
        ArithEncodeSymbol(&coder, s);
    // Where the end marker leaves the low register decides how the flush ends.
    uint8_t scratch[64];
    QEL_STREAM scratchStream;
    BitWriterInit(&scratchStream, scratch, 0, sizeof scratch);
    QEL_ARITH_CODER probe = coder;
    probe.pStream = &scratchStream;
    ArithEncodeRange(&probe, model.uTotal - 1, model.uTotal, model.uTotal);
    out.upperCaseFlush = probe.uLow >= 0x20000000u;
    ArithEncoderFlush(&coder);
    out.bytes.resize(stream.uIndex);
    return out;
}

std::vector<uint32_t> DecodeUntilEnd(const std::vector<uint8_t>& bytes, size_t maxSymbols)
{
    QEL_STREAM stream;
    QEL_ARITH_MODEL model;
    QEL_ARITH_CODER coder;
    BitReaderInit(&stream, bytes.data(), 0, static_cast<uint32_t>(bytes.size()));
    ArithModelInit(&model);
    ArithDecoderStart(&coder, &model, &stream);
    std::vector<uint32_t> out;
    while (out.size() < maxSymbols)
    {
        out.push_back(ArithDecodeSymbol(&coder));
        if (out.back() == kQelEndSymbol)
            break;
    }
    return out;
}

TEST(QelBitStream, PacksMostSignificantBitFirstAndReadsZerosPastTheEnd)
{
    uint8_t buffer[4] = {};
    QEL_STREAM w;
    BitWriterInit(&w, buffer, 1, 2);
    for (uint32_t bit : {1u, 0u, 1u, 1u, 0u, 0u, 0u, 1u, 1u, 1u})
        BitWriterPut(&w, bit);
    BitWriterFlush(&w);
    EXPECT_EQ(buffer[1], 0xB1);
    EXPECT_EQ(buffer[2], 0x00) << "the writer stops at its capacity";
    EXPECT_EQ(w.uIndex, 2u);
    EXPECT_TRUE(w.bTruncated);

    QEL_STREAM r;
    BitReaderInit(&r, buffer, 1, 2);
    uint32_t value = 0;
    for (int i = 0; i < 8; ++i)
        value = 2 * value + BitReaderGet(&r);
    EXPECT_EQ(value, 0xB1u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(BitReaderGet(&r), 0u);
    EXPECT_EQ(r.uIndex, 2u);
}

TEST(QelArithCoder, EndMarkerAloneDecodesAsSix)
{
    const Coded c = Encode({});
    EXPECT_EQ(DecodeUntilEnd(c.bytes, 4), std::vector<uint32_t>{kQelEndSymbol});
}

TEST(QelArithCoder, SymbolSequencesRoundTrip)
{
    uint32_t state = 12345;
    for (int round = 0; round < 200; ++round)
    {
        std::vector<uint32_t> symbols;
        const int count = round * 7 % 600;
        for (int i = 0; i < count; ++i)
        {
            state = state * 1103515245u + 12345u;
            // Skewed toward 4 and 5, as zerotree streams are.
            const uint32_t r = (state >> 16) % 10;
            symbols.push_back(r < 4 ? 4 : r < 7 ? 5 : r < 9 ? 2 : 3);
        }
        const Coded c = Encode(symbols);
        std::vector<uint32_t> expected = symbols;
        expected.push_back(kQelEndSymbol);
        ASSERT_EQ(DecodeUntilEnd(c.bytes, symbols.size() + 2), expected) << "round " << round;
    }
}

TEST(QelArithCoder, FlushInTheUpperCaseWritesOneBit)
{
    // When the end marker leaves low in the upper part the flush writes a single bit and the
    // reader's 0 bits past the end complete the value.
    int upperCases = 0;
    for (uint32_t symbol : {2u, 3u, 4u, 5u})
    {
        for (size_t run = 1; run < 40; ++run)
        {
            const std::vector<uint32_t> symbols(run, symbol);
            const Coded c = Encode(symbols);
            upperCases += c.upperCaseFlush ? 1 : 0;
            std::vector<uint32_t> expected = symbols;
            expected.push_back(kQelEndSymbol);
            ASSERT_EQ(DecodeUntilEnd(c.bytes, run + 2), expected) << symbol << " x" << run;
        }
    }
    EXPECT_GT(upperCases, 0);
}

TEST(QelArithCoder, DamagedValueCannotLeadTheSearchPastTheLastSymbol)
{
    // A code value in the unused top of the range gives a target at or above the total; the
    // search has to stop at the end marker instead of reading past the seven counts.
    QEL_STREAM stream;
    QEL_ARITH_MODEL model;
    QEL_ARITH_CODER coder;
    const uint8_t ones[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    BitReaderInit(&stream, ones, 0, sizeof ones);
    ArithModelInit(&model);
    ArithDecoderStart(&coder, &model, &stream);
    EXPECT_GE(ArithDecodeTarget(&coder, model.uTotal), model.uTotal);
    EXPECT_EQ(ArithDecodeSymbol(&coder), kQelEndSymbol);
    EXPECT_EQ(model.uCount[kQelEndSymbol], 2u);
}

} // namespace
