// The allocation pool behind ScrMalloc, ScrFree and ScrCalloc, alone and as
// the codec uses it. Run in the sanitizer build, the codec cases also show
// that no block outlives the codec object.
#include "ScrAlloc.h"
#include "ScrBlockPool.h"
#include "ScrCodec.h"
#include "ScrTestFrames.h"
#include "ScrTestPicture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {
TEST(ScrBlockPool, GivenBlocksServeLaterRequestsOfTheirClass)
{
    CScrBlockPool pool;
    void* first = ScrMalloc(&pool, 5000);
    ASSERT_NE(first, nullptr);
    std::memset(first, 0xEE, 5000);
    ScrFree(&pool, first);
    EXPECT_EQ(pool.KeptBytes(), 8192u);
    // Any size of the same power-of-two class takes the kept block.
    void* again = ScrMalloc(&pool, 8000);
    EXPECT_EQ(again, first);
    EXPECT_EQ(pool.KeptBytes(), 0u);
    // A smaller class does not.
    void* small = ScrMalloc(&pool, 100);
    EXPECT_NE(small, first);
    ScrFree(&pool, again);
    ScrFree(&pool, small);
    ScrFree(&pool, nullptr);
    EXPECT_EQ(pool.KeptBytes(), 8192u + 128u);
    pool.Release();
    EXPECT_EQ(pool.KeptBytes(), 0u);
}

TEST(ScrBlockPool, KeepsABoundedNumberOfBlocksAndNoHugeOnes)
{
    CScrBlockPool pool;
    std::vector<void*> blocks;
    for (int i = 0; i < 40; ++i)
        blocks.push_back(ScrMalloc(&pool, 64 * 1024));
    void* huge = ScrMalloc(&pool, size_t{40} << 20);
    ASSERT_NE(huge, nullptr);
    for (void* block : blocks)
        ScrFree(&pool, block);
    ScrFree(&pool, huge);
    EXPECT_EQ(pool.KeptBytes(), 16u * 64 * 1024);
}

TEST(ScrBlockPool, CallocZeroFillsRecycledBlocksAndRefusesOverflow)
{
    CScrBlockPool pool;
    auto* dirty = static_cast<uint8_t*>(ScrMalloc(&pool, 256));
    ASSERT_NE(dirty, nullptr);
    std::memset(dirty, 0xFF, 256);
    ScrFree(&pool, dirty);
    auto* clean = static_cast<uint8_t*>(ScrCalloc(&pool, 16, 16));
    ASSERT_EQ(clean, dirty);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(clean[i], 0) << i;
    ScrFree(&pool, clean);
    EXPECT_EQ(ScrCalloc(&pool, SIZE_MAX / 2, 4), nullptr);
}

TEST(ScrBlockPool, InjectedFailureHitsExactlyTheCountedTake)
{
    CScrBlockPool pool;
    pool.FailTakeAfter(3);
    void* first = ScrMalloc(&pool, 10);
    void* second = ScrMalloc(&pool, 10);
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(ScrMalloc(&pool, 10), nullptr);
    void* fourth = ScrMalloc(&pool, 10);
    EXPECT_NE(fourth, nullptr);
    for (void* block : {first, second, fourth})
        ScrFree(&pool, block);
}

// Busy difference frames: every rectangle's writer draws on the pool.
void CodeBusyFrames(CScrCodec& codec, ScrTestPicture& picture, std::mt19937& random, int frames)
{
    for (int frame = 0; frame < frames; ++frame)
    {
        for (int area = 0; area < 6; ++area)
        {
            const auto left = static_cast<int32_t>(random() % (picture.width - 8));
            const auto top = static_cast<int32_t>(random() % (picture.height - 8));
            picture.FillRandom(random, left, top, left + 4, top + 4);
        }
        ASSERT_EQ(EncodeFrame(codec, picture).result, 1) << "frame " << frame;
    }
}

TEST(ScrCodecPool, KeptBetweenFramesAndEmptiedByInitEncoder)
{
    CScrCodec codec;
    codec.SetWorkerCount(1); // one writer at a time: what it keeps is one writer's blocks
    ASSERT_EQ(codec.ScrInitEncoder(96, 64, 24), 1);
    EXPECT_EQ(codec.PooledBytes(), 0u);
    ScrTestPicture picture(96, 64);
    std::mt19937 random(11);
    CodeBusyFrames(codec, picture, random, 100);
    EXPECT_GT(codec.PooledBytes(), 0u);
    CodeBusyFrames(codec, picture, random, 100);
    // One small writer's blocks (deflate's window, hash and pending buffer
    // for a small picture, libpng's rows) are all it keeps.
    EXPECT_LE(codec.PooledBytes(), 512u * 1024);
    ASSERT_EQ(codec.ScrInitEncoder(96, 64, 24), 1);
    EXPECT_EQ(codec.PooledBytes(), 0u);
}

// An allocation that fails inside the PNG writer fails the frame like a full
// output: result 0, the reference frame unchanged, the next frame coded.
TEST(ScrCodecPool, FailedAllocationFailsTheFrameOnly)
{
    for (uint32_t failing = 1; failing <= 12; ++failing)
    {
        SCOPED_TRACE("allocation " + std::to_string(failing));
        CScrCodec codec;
        ASSERT_EQ(codec.ScrInitEncoder(64, 32, 24), 1);
        ScrTestPicture picture(64, 32);
        ASSERT_EQ(EncodeFrame(codec, picture).keyFrame, 1);
        std::mt19937 random(failing);
        picture.FillRandom(random, 10, 4, 30, 9);
        codec.FailAllocationAfter(failing);
        EXPECT_EQ(EncodeFrame(codec, picture).result, 0);
        const ScrEncoded next = EncodeFrame(codec, picture);
        ASSERT_EQ(next.result, 1);
        const std::vector<ScrTestEntry> entries = FrameEntries(next.frame);
        ASSERT_EQ(entries.size(), 1u) << "the change is found again against the old reference";
        EXPECT_EQ(entries[0].top, 4u);
        EXPECT_EQ(entries[0].bottom, 9u);
    }
}
} // namespace
