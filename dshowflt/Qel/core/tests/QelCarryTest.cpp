/*
 * Tests how QelCarry cuts PCM input of arbitrary length into whole blocks. The tests start a carry
 * with codec parameters, call NextBlock until it returns null, and then use HeldSamples and
 * FinishBlock to look at what was left over. Together they cover padding at the end of a stream,
 * blocks handed out without copying, refused parameters and restarting.
 */
#include "QelCarry.h"
#include "QelParams.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

std::vector<uint8_t> Ramp(size_t bytes, uint8_t start)
{
    std::vector<uint8_t> v(bytes);
    // The byte values wrap after 255, so the ramp repeats every 256 bytes. Different start values
    // keep the inputs distinguishable.
    std::iota(v.begin(), v.end(), start);
    return v;
}

TEST(QelCarry, ThreeSamplesOf300GiveOneBlockAndEndOfStreamPadsTheRest)
{
    for (uint32_t bits : {8u, 16u})
    {
        const uint32_t bps = bits / 8;
        QelCarry carry;
        ASSERT_TRUE(carry.Start(QelBuildCodecParams(1, 44100, bits, bps, 512, 0)));
        std::vector<std::vector<uint8_t>> inputs = {Ramp(300 * bps, 0), Ramp(300 * bps, 1), Ramp(300 * bps, 2)};
        std::vector<uint8_t> all;
        std::vector<std::vector<uint8_t>> blocks;
        for (size_t k = 0; k < inputs.size(); ++k)
        {
            all.insert(all.end(), inputs[k].begin(), inputs[k].end());
            const uint8_t* data = inputs[k].data();
            size_t bytes = inputs[k].size();
            // NextBlock advances data and bytes itself. Null ends the loop, and bytes must then be
            // 0 because the remainder has been taken into the carry.
            while (const uint8_t* block = carry.NextBlock(data, bytes))
                blocks.emplace_back(block, block + 512 * bps);
            EXPECT_EQ(bytes, 0u);
            // 300 samples are too few for a block of 512. The second input brings the total to
            // 600, which gives one block and leaves 88, and the third raises the remainder to 388.
            EXPECT_EQ(blocks.size(), k == 0 ? 0u : 1u) << "the block completes in the second";
        }
        EXPECT_EQ(carry.HeldSamples(), 388u);
        const uint8_t* last = carry.FinishBlock();
        ASSERT_NE(last, nullptr);
        blocks.emplace_back(last, last + 512 * bps);
        EXPECT_EQ(carry.HeldSamples(), 0u);
        // A second finish has nothing left to pad, so it must not produce a block of pure silence.
        EXPECT_EQ(carry.FinishBlock(), nullptr);

        EXPECT_EQ(std::vector<uint8_t>(all.begin(), all.begin() + 512 * bps), blocks[0]);
        EXPECT_EQ(std::vector<uint8_t>(all.begin() + 512 * bps, all.end()),
                  std::vector<uint8_t>(blocks[1].begin(), blocks[1].begin() + 388 * bps));
        for (size_t i = 388 * bps; i < 512 * bps; ++i)
            ASSERT_EQ(blocks[1][i], bits == 8 ? 0x80 : 0x00) << "padding is silence";
    }
}

TEST(QelCarry, WholeBlocksComeStraightFromTheInput)
{
    QelCarry carry;
    ASSERT_TRUE(carry.Start(QelBuildCodecParams(1, 8000, 16, 2, 128, 0)));
    // A block is 128 samples of 2 bytes, so 779 bytes hold three blocks of 256 plus 11 bytes,
    // which are 5 samples and one odd byte.
    const std::vector<uint8_t> input = Ramp(3 * 256 + 11, 0); // ends in half a sample
    const uint8_t* data = input.data();
    size_t bytes = input.size();
    std::vector<const uint8_t*> blocks;
    while (const uint8_t* block = carry.NextBlock(data, bytes))
        blocks.push_back(block);
    ASSERT_EQ(blocks.size(), 3u);
    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(blocks[k], input.data() + 256 * k);
    EXPECT_EQ(carry.HeldSamples(), 5u) << "the trailing odd byte is dropped";
    EXPECT_EQ(bytes, 0u);
}

TEST(QelCarry, RefusedParametersNeverHandOutABlock)
{
    const struct
    {
        const char* name;
        uint32_t blockSize;
        uint32_t bits;
    } cases[] = {{"block 0", 0, 16}, {"block 2048", 2048, 8}, {"block 4096", 4096, 16}, {"24 bits", 512, 24}};
    for (const auto& c : cases)
    {
        QelCarry carry;
        EXPECT_FALSE(carry.Start(QelBuildCodecParams(1, 8000, c.bits, c.bits / 8, c.blockSize, 0))) << c.name;
        const std::vector<uint8_t> input(10000, 1);
        const uint8_t* data = input.data();
        size_t bytes = input.size();
        EXPECT_EQ(carry.NextBlock(data, bytes), nullptr) << c.name;
        // Input is consumed even after a refused start, so a caller that loops until bytes reaches
        // 0 still finishes.
        EXPECT_EQ(bytes, 0u);
        EXPECT_EQ(carry.FinishBlock(), nullptr) << c.name;
    }
}

TEST(QelCarry, StartDropsHeldSamples)
{
    QelCarry carry;
    // A block of 1024 one-byte samples keeps the 100 bytes below in the carry.
    const QEL_CODEC_PARAMS p = QelBuildCodecParams(1, 8000, 8, 1, 1024, 0);
    ASSERT_TRUE(carry.Start(p));
    const std::vector<uint8_t> input(100, 7);
    const uint8_t* data = input.data();
    size_t bytes = input.size();
    EXPECT_EQ(carry.NextBlock(data, bytes), nullptr);
    EXPECT_EQ(carry.HeldSamples(), 100u);
    // Restarting with identical parameters must still discard the held samples.
    ASSERT_TRUE(carry.Start(p));
    EXPECT_EQ(carry.HeldSamples(), 0u);
    EXPECT_EQ(carry.FinishBlock(), nullptr);
}

} // namespace
