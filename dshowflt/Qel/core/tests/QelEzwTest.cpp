/*
 * Drives the zerotree frame encoder and decoder against each other and against a reference model.
 * Several cases go through one fixture step that encodes a coefficient vector, checks the frame
 * header and decodes the payload again; it leaves the frame bytes, their length and the initial
 * threshold in the fixture for the test to inspect. Those values describe the latest call, so a
 * test that still needs an earlier length has to save it first. Other cases call the encoder, the
 * decoder or the zerotree test directly to probe sizes, buffer bounds and tree generations.
 */
#include "QelEzwDecoder.h"
#include "QelEzwEncoder.h"
#include "QelFrameHeader.h"
#include "QelReferenceModel.h"
#include "QelResult.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class QelEzw : public ::testing::Test
{
protected:
    // Codes coeffs (a copy) and decodes the frame again.
    std::vector<int32_t> RoundTrip(std::vector<int32_t> coeffs, uint32_t budget)
    {
        const uint32_t n = static_cast<uint32_t>(coeffs.size());
        length = EzwEncodeFrame(coeffs.data(), n, frame.data(), frame.size(), budget, 0);
        EXPECT_NE(length, 0u);
        QelFrameInfo info;
        EXPECT_TRUE(QelCheckFrameHeader(frame.data(), length, &info));
        threshold = info.threshold;
        // The odd fill value exposes a position the decoder leaves unwritten, which a zero fill
        // would hide.
        std::vector<int32_t> decoded(n, 12345);
        EXPECT_EQ(EzwDecodeFrame(decoded.data(), n, info.payload, info.payloadLength), QEL_OK);
        return decoded;
    }

    // Steps a 32-bit congruential generator that relies on unsigned wraparound. The low four bits
    // run through all 16 values in each 16 steps, so one draw in 16 keeps its full size and the
    // others are divided by 64: with range 300 those lie in -4..4, with range 5 they are 0.
    static std::vector<int32_t> Random(uint32_t n, uint32_t seed, int32_t range)
    {
        std::vector<int32_t> c(n);
        for (int32_t& v : c)
        {
            seed = seed * 1664525u + 1013904223u;
            // Mostly small values with a few large ones, as wavelet bands are.
            const int32_t r = static_cast<int32_t>((seed >> 8) % (2 * range + 1)) - range;
            v = (seed & 0xF) == 0 ? r : r / 64;
        }
        return c;
    }

    // Larger than the 65535 bytes that the two-byte length field can announce.
    std::vector<uint8_t> frame = std::vector<uint8_t>(70000);
    uint32_t length = 0;
    uint16_t threshold = 0;
};

TEST_F(QelEzw, InitialThresholdIsTheLargestPowerOfTwoNotAboveTheMaximum)
{
    // 43012 lies between 32768 and 65536, so T0 is 32768. Zero still gives 1, and the two
    // magnitudes beyond 65535 stay at 32768, the largest power of two that fits the two-byte
    // header field.
    const struct
    {
        int32_t largest;
        uint16_t T0;
    } cases[] = {{0, 1},       {1, 1},         {-3, 2},        {1000, 512},     {1024, 1024},
                 {-1023, 512}, {43012, 32768}, {65535, 32768}, {100000, 32768}, {INT32_MIN, 32768}};
    for (const auto& c : cases)
    {
        std::vector<int32_t> coeffs(128, 0);
        coeffs[77] = c.largest;
        RoundTrip(coeffs, 0);
        EXPECT_EQ(threshold, c.T0) << c.largest;
    }
}

TEST_F(QelEzw, UnlimitedFrameCarriesEveryBit)
{
    for (uint32_t n : {128u, 256u, 512u, 1024u})
    {
        for (int32_t range : {1, 5, 300, 40000, 65535})
        {
            const std::vector<int32_t> coeffs = Random(n, n + range, range);
            ASSERT_EQ(RoundTrip(coeffs, 0), coeffs) << n << " " << range;
            ASSERT_EQ(RoundTrip(coeffs, 1), coeffs) << "budget 1 means no limit too";
        }
    }
}

TEST_F(QelEzw, MagnitudesBeyondTheHeaderFieldAreCodedAtTheLargestValue)
{
    std::vector<int32_t> coeffs(256, 3);
    coeffs[0] = 70000;
    coeffs[9] = INT32_MIN;
    coeffs[200] = -65535;
    const std::vector<int32_t> decoded = RoundTrip(coeffs, 0);
    EXPECT_EQ(decoded[0], 65535);
    EXPECT_EQ(decoded[9], -65535);
    EXPECT_EQ(decoded[200], -65535);
    EXPECT_EQ(decoded[1], 3);
}

TEST_F(QelEzw, DecoderStaysInStepWhenTheBudgetCutsTheFrame)
{
    for (uint32_t n : {128u, 512u, 1024u})
    {
        const std::vector<int32_t> coeffs = Random(n, 99 * n, 20000);
        RoundTrip(coeffs, 0);
        // Saved here because the RoundTrip calls below overwrite length.
        const uint32_t unlimited = length;
        for (uint32_t budget = 2; budget < 400; budget += (budget < 40 ? 1 : 7))
        {
            const QelReferenceModel::Encoding model = QelReferenceModel::EncodeCoefficients(coeffs, budget, 0);
            const std::vector<int32_t> decoded = RoundTrip(coeffs, budget);
            ASSERT_EQ(std::vector<uint8_t>(frame.begin(), frame.begin() + length), model.frame)
                << "n " << n << " budget " << budget;
            ASSERT_EQ(decoded, QelReferenceModel::Reconstruct(model.symbols, n, model.threshold))
                << "n " << n << " budget " << budget;
            // The coding stops once the budget less two is reached; the end adds a few bytes.
            EXPECT_GE(length + 2, std::min(budget, unlimited + 2));
            EXPECT_LE(length, std::max(budget, kQelFrameHeaderSize) + 8) << "budget " << budget;
        }
    }
}

TEST_F(QelEzw, CutInTheDominantPassAt64MovesCoefficientsAwayFromZeroBy64)
{
    for (int32_t sign : {1, -1})
    {
        std::vector<int32_t> coeffs(128, 0);
        coeffs[0] = sign * 100;
        coeffs[5] = sign * 70;
        // Budget 2: the coding stops after the first symbol (coefficient 0, significant at 64).
        const std::vector<int32_t> decoded = RoundTrip(coeffs, 2);
        EXPECT_EQ(threshold, 64);
        // The first symbol sets the value to 64. The end marker then arrives within the pass at
        // 64, and the decoder moves the value outward by that threshold: 64 + 64 = 128.
        // Coefficient 5 was not reached and stays 0.
        EXPECT_EQ(decoded[0], sign * 128);
        EXPECT_EQ(decoded[5], 0);
        EXPECT_EQ(RoundTrip(coeffs, 0), coeffs);
    }
}

TEST_F(QelEzw, ZerotreeLooksAtCompleteGenerationsOnly)
{
    std::vector<int32_t> tree(16, 0);
    tree[13] = 9; // descendant of 3 (generation 2) and of 6 (generation 1) and of 1
    EXPECT_FALSE(EzwIsZerotree(tree.data(), 16, 0, 1)) << "coefficient 0 is never a root";
    EXPECT_FALSE(EzwIsZerotree(tree.data(), 16, 1, 9));
    // A magnitude equal to the threshold counts as significant, so the 9 spoils the tree at 9 but
    // not at 10.
    EXPECT_TRUE(EzwIsZerotree(tree.data(), 16, 1, 10));
    EXPECT_FALSE(EzwIsZerotree(tree.data(), 16, 3, 9));
    // Below 2 lie 4..5 and 8..11, which are zero; the next generation would start at 16, past the
    // block.
    EXPECT_TRUE(EzwIsZerotree(tree.data(), 16, 2, 1));
    EXPECT_TRUE(EzwIsZerotree(tree.data(), 16, 13, 1)) << "a leaf has no descendants";
    // With 14 cells the generation of 3 that holds 13 ends past the block: it is not tested.
    EXPECT_TRUE(EzwIsZerotree(tree.data(), 14, 3, 9));
    // The children of 6 are 12 and 13, which just fit into 14 cells, so the 9 is seen.
    EXPECT_FALSE(EzwIsZerotree(tree.data(), 14, 6, 9));
}

TEST_F(QelEzw, UnusableSizesAreRefused)
{
    std::vector<int32_t> coeffs(2048, 1);
    EXPECT_EQ(EzwEncodeFrame(coeffs.data(), 0, frame.data(), frame.size(), 0, 0), 0u);
    EXPECT_EQ(EzwEncodeFrame(coeffs.data(), 127, frame.data(), frame.size(), 0, 0), 0u);
    EXPECT_EQ(EzwEncodeFrame(coeffs.data(), 2048, frame.data(), frame.size(), 0, 0), 0u);
    EXPECT_EQ(EzwEncodeFrame(coeffs.data(), 128, frame.data(), kQelMinFrameCapacity - 1, 0, 0), 0u);
    EXPECT_EQ(EzwDecodeFrame(coeffs.data(), 2048, frame.data(), 10), QEL_E_PARAMS);
    // One payload byte cannot hold the two-byte threshold that a payload starts with.
    EXPECT_EQ(EzwDecodeFrame(coeffs.data(), 128, frame.data(), 1), QEL_E_FRAME);
}

TEST_F(QelEzw, FrameBufferBoundsAnUnlimitedFrame)
{
    const std::vector<int32_t> coeffs = Random(1024, 5, 65535);
    std::vector<int32_t> copy = coeffs;
    const uint32_t full = EzwEncodeFrame(copy.data(), 1024, frame.data(), frame.size(), 0, 0);
    // Makes sure that the capacities up to 777 really do shorten the frame.
    ASSERT_GT(full, 1000u);
    for (uint32_t capacity : {32u, 33u, 40u, 100u, 777u, full - 1, full})
    {
        // The 64 guard bytes past the stated capacity make an overrun visible without leaving the
        // vector.
        std::vector<uint8_t> bounded(capacity + 64, 0xEE);
        // Each round starts from fresh coefficients, so nothing the encoder does to its input
        // array carries over to the next capacity.
        copy = coeffs;
        const uint32_t len = EzwEncodeFrame(copy.data(), 1024, bounded.data(), capacity, 0, 0);
        EXPECT_GT(len, kQelFrameHeaderSize) << capacity;
        EXPECT_LE(len, capacity);
        for (size_t i = capacity; i < bounded.size(); ++i)
            ASSERT_EQ(bounded[i], 0xEE) << "written past the buffer at " << i;
        // The shortened frame is a well-formed frame whose decoder ends at its end marker.
        QelFrameInfo info;
        ASSERT_TRUE(QelCheckFrameHeader(bounded.data(), len, &info));
        std::vector<int32_t> decoded(1024);
        EXPECT_EQ(EzwDecodeFrame(decoded.data(), 1024, info.payload, info.payloadLength), QEL_OK);
    }
}

} // namespace
