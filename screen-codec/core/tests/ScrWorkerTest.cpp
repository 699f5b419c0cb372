// The worker path: frames of several rectangles compressed on worker threads
// give the bytes of the one-thread path, and any failure in a worker fails
// the frame like a failure on the calling thread.
#include "ScrCodec.h"
#include "ScrCpuLoad.h"
#include "ScrPlatform.h"
#include "ScrRectWorkers.h"
#include "ScrTestFrames.h"
#include "ScrTestPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
constexpr int32_t kWorkers = 4;

enum class Changes
{
    Few,     // a few random blocks, noise or flat
    Many,    // a few hundred glyph-sized blocks apart from each other
    VeryMany // single pixels on a grid too wide to join: over a thousand rectangles
};

struct SequenceCase
{
    const char* name;
    Changes changes;
    int32_t width, height;
    int32_t quality;
    int32_t keyFrameSpacing;
};

void ChangePicture(Changes changes, std::mt19937& random, ScrTestPicture& picture)
{
    switch (changes)
    {
    case Changes::Few:
        for (int area = 0; area < 4; ++area)
        {
            const auto left = static_cast<int32_t>(random() % (picture.width - 40));
            const auto top = static_cast<int32_t>(random() % (picture.height - 30));
            const auto right = left + 1 + static_cast<int32_t>(random() % 40);
            const auto bottom = top + 1 + static_cast<int32_t>(random() % 30);
            if (random() % 2)
                picture.FillRandom(random, left, top, right, bottom);
            else
            {
                const auto shade = static_cast<uint8_t>(random());
                for (int32_t row = top; row < bottom; ++row)
                    for (int32_t column = left; column < right; ++column)
                        picture.SetPixel(column, row, shade, shade, static_cast<uint8_t>(shade + row));
            }
        }
        break;
    case Changes::Many:
        for (int32_t top = 2; top + 16 < picture.height; top += 24)
        {
            for (int32_t left = 2; left + 8 < picture.width; left += 20)
            {
                if (random() % 3 == 0)
                    picture.FillRandom(random, left, top + static_cast<int32_t>(random() % 4), left + 8, top + 14);
            }
        }
        break;
    case Changes::VeryMany:
        // Eleven apart: no pair of edges within ten.
        for (int32_t row = 0; row < picture.height; row += 11)
        {
            for (int32_t column = 0; column < picture.width; column += 11)
            {
                if (random() % 16 != 0)
                    picture.FillRandom(random, column, row, column + 1, row + 1);
            }
        }
        break;
    }
}

class WorkerPath : public ::testing::TestWithParam<SequenceCase>
{
};

void ExpectSameBytesAsOneThread(const SequenceCase& c)
{
    CScrCodec single;
    CScrCodec workers;
    CScrCodec decoder;
    single.SetWorkerCount(1);
    workers.SetWorkerCount(kWorkers);
    // Every frame of two rectangles or more goes to the pool, however small.
    workers.SetWorkerThreshold(0);
    for (CScrCodec* codec : {&single, &workers})
    {
        ASSERT_EQ(codec->ScrInitEncoder(c.width, c.height, 24), 1);
        ASSERT_EQ(codec->ScrSetEncodingQuality(c.quality), 1);
        codec->ScrSetKeyFrameSpacing(c.keyFrameSpacing);
        codec->ScrStartEncoding();
    }
    ASSERT_EQ(decoder.ScrInitDecoder(c.width, c.height, 24), 1);
    ScrTestPicture picture(c.width, c.height);
    ScrTestPicture decoded(c.width, c.height);
    std::mt19937 random(static_cast<uint32_t>(c.width + c.quality));
    size_t mostRects = 0;
    // A key frame, then three more frames: the cases with spacing 2 code a
    // second key frame on the worker codec too.
    for (int frame = 0; frame < 4; ++frame)
    {
        SCOPED_TRACE("frame " + std::to_string(frame));
        ChangePicture(c.changes, random, picture);
        const ScrEncoded expected = EncodeFrame(single, picture);
        const ScrEncoded actual = EncodeFrame(workers, picture);
        ASSERT_EQ(expected.result, 1);
        ASSERT_EQ(actual.result, 1);
        EXPECT_EQ(actual.keyFrame, expected.keyFrame);
        ASSERT_EQ(actual.frame, expected.frame);
        mostRects = std::max(mostRects, FrameEntries(actual.frame).size());
        ASSERT_EQ(DecodeFrame(decoder, actual.frame, actual.keyFrame ? SCR_DECODE_KEYFRAME : 0, &decoded),
                  SCR_DECODE_OK);
        ASSERT_TRUE(SamePixels(picture, decoded.bytes.data()));
    }
    const size_t leastExpected = c.changes == Changes::Few ? 2 : c.changes == Changes::Many ? 100 : 1000;
    EXPECT_GE(mostRects, leastExpected) << "the sequence must make the rectangles it is meant to";
}

TEST_P(WorkerPath, SameBytesAsTheOneThreadPathAndDecodesToTheInput)
{
    ExpectSameBytesAsOneThread(GetParam());
}

// The pool's threads wait behind a busy thread on every core: the frames
// still code to the one-thread bytes.
TEST(WorkerPathUnderLoad, SameBytesBesideABusyThreadOnEveryCore)
{
    const CScrCpuLoad load;
    ASSERT_GE(load.Threads(), 1u);
    for (const SequenceCase& c : {SequenceCase{"Many", Changes::Many, 640, 480, 2, 0},
                                  SequenceCase{"VeryMany", Changes::VeryMany, 420, 330, 1, 2}})
    {
        SCOPED_TRACE(c.name);
        ExpectSameBytesAsOneThread(c);
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, WorkerPath,
                         ::testing::Values(SequenceCase{"FewQuality1", Changes::Few, 160, 120, 1, 0},
                                           SequenceCase{"FewQuality2KeyFrames", Changes::Few, 161, 97, 2, 2},
                                           SequenceCase{"FewQuality9", Changes::Few, 203, 150, 9, 0},
                                           SequenceCase{"ManyQuality1KeyFrames", Changes::Many, 640, 480, 1, 3},
                                           SequenceCase{"ManyQuality2", Changes::Many, 643, 481, 2, 0},
                                           SequenceCase{"ManyQuality9", Changes::Many, 640, 480, 9, 0},
                                           SequenceCase{"VeryManyQuality1", Changes::VeryMany, 420, 330, 1, 0},
                                           SequenceCase{"VeryManyQuality2KeyFrames", Changes::VeryMany, 421, 331, 2, 2},
                                           SequenceCase{"VeryManyQuality9", Changes::VeryMany, 420, 330, 9, 0}),
                         [](const ::testing::TestParamInfo<SequenceCase>& info) { return info.param.name; });

// Checks that a failed frame left `codec`'s reference as `reference` (the
// picture of the last frame coded): the next picture codes to the bytes a
// one-thread codec gives, which only coded `reference` before it.
void ExpectReferenceKept(CScrCodec& codec, const ScrTestPicture& reference, const ScrTestPicture& next)
{
    CScrCodec single;
    single.SetWorkerCount(1);
    ASSERT_EQ(single.ScrInitEncoder(reference.width, reference.height, 24), 1);
    single.ScrStartEncoding();
    ASSERT_EQ(EncodeFrame(single, reference).result, 1);
    const ScrEncoded expected = EncodeFrame(single, next);
    const ScrEncoded actual = EncodeFrame(codec, next);
    ASSERT_EQ(expected.result, 1);
    ASSERT_EQ(actual.result, 1);
    EXPECT_EQ(actual.keyFrame, 0);
    EXPECT_EQ(actual.frame, expected.frame);
}

// Two noise strips that do not join (one unchanged column between them, no
// edges within reach) code to more than the picture's size.
TEST(WorkerPathFailure, StreamsBeyondTheOutputFailTheFrame)
{
    CScrCodec codec;
    codec.SetWorkerCount(kWorkers);
    codec.SetWorkerThreshold(0);
    ASSERT_EQ(codec.ScrInitEncoder(64, 4, 24), 1);
    codec.ScrStartEncoding();
    const ScrTestPicture black(64, 4);
    ASSERT_EQ(EncodeFrame(codec, black).keyFrame, 1);
    ScrTestPicture noise(64, 4);
    std::mt19937 random(2);
    noise.FillRandom(random, 0, 0, 31, 4);
    noise.FillRandom(random, 32, 0, 64, 4);
    EXPECT_EQ(EncodeFrame(codec, noise).result, 0);
    ScrTestPicture next(64, 4);
    next.FillRandom(random, 3, 1, 9, 2);
    next.FillRandom(random, 40, 2, 60, 3);
    ExpectReferenceKept(codec, black, next);
}

// An allocation that fails in whichever worker makes it fails the frame; the
// next frame codes as if the failed one had never been tried.
TEST(WorkerPathFailure, AllocationFailureInAWorkerFailsTheFrame)
{
    for (uint32_t failing : {1u, 40u, 1200u})
    {
        SCOPED_TRACE("allocation " + std::to_string(failing));
        CScrCodec codec;
        codec.SetWorkerCount(kWorkers);
        codec.SetWorkerThreshold(0);
        ASSERT_EQ(codec.ScrInitEncoder(640, 480, 24), 1);
        codec.ScrStartEncoding();
        std::mt19937 random(failing);
        ScrTestPicture reference(640, 480);
        ChangePicture(Changes::Few, random, reference);
        ASSERT_EQ(EncodeFrame(codec, reference).keyFrame, 1);
        ScrTestPicture busy = reference;
        ChangePicture(Changes::Many, random, busy);
        codec.FailAllocationAfter(failing);
        EXPECT_EQ(EncodeFrame(codec, busy).result, 0);
        ChangePicture(Changes::Many, random, busy);
        ExpectReferenceKept(codec, reference, busy);
    }
}

TEST(ScrRectWorkers, EveryIndexRunsOnceAndAThrowingTaskFailsItsRunOnly)
{
    CScrRectWorkers workers;
    std::vector<std::atomic<int>> runs(500);
    const CScrRectWorkers::Task counting = [&runs](int32_t worker, uint32_t index) {
        if (worker < 0 || worker >= 3)
            return false;
        ++runs[index];
        return true;
    };
    EXPECT_TRUE(workers.Run(3, 500, counting));
    for (size_t i = 0; i < runs.size(); ++i)
        ASSERT_EQ(runs[i].load(), 1) << "index " << i;
    const CScrRectWorkers::Task throwing = [](int32_t, uint32_t index) -> bool {
        if (index == 77)
            throw std::runtime_error("lost in a worker");
        return true;
    };
    EXPECT_FALSE(workers.Run(3, 500, throwing));
    const CScrRectWorkers::Task refusing = [](int32_t, uint32_t index) { return index != 3; };
    EXPECT_FALSE(workers.Run(3, 10, refusing));
    EXPECT_TRUE(workers.Run(3, 500, counting));
    for (size_t i = 0; i < runs.size(); ++i)
        ASSERT_EQ(runs[i].load(), 2) << "index " << i;
}
// The pool's threads are started by the first run that needs them and serve
// the runs after it; Stop ends them and a later run starts them again.
TEST(ScrRectWorkers, ThreadsAreStartedOnceAndServeEveryLaterRun)
{
    CScrRectWorkers workers;
    std::mutex lock;
    std::condition_variable callerWorked;
    bool callerRan = false;
    std::set<std::thread::id> seen;
    const std::thread::id caller = std::this_thread::get_id();
    const CScrRectWorkers::Task noting = [&](int32_t, uint32_t) {
        // A worker holds its first index until the caller has run one, so the caller takes its
        // share however the machine schedules the threads (on a busy one the workers could
        // otherwise drain every index before the caller reached the queue). The limit only ends
        // a wait on a caller that never works.
        std::unique_lock<std::mutex> hold(lock);
        seen.insert(std::this_thread::get_id());
        if (std::this_thread::get_id() == caller)
        {
            callerRan = true;
            callerWorked.notify_all();
        }
        else
            callerWorked.wait_for(hold, std::chrono::seconds(60), [&] { return callerRan; });
        return true;
    };
    EXPECT_EQ(workers.Threads(), 0u);
    for (int run = 0; run < 5; ++run)
    {
        ASSERT_TRUE(workers.Run(3, 200, noting));
        EXPECT_EQ(workers.Threads(), 2u);
    }
    EXPECT_LE(seen.size(), 3u) << "threads were started for a later run";
    EXPECT_TRUE(seen.count(std::this_thread::get_id())) << "the caller works as well";
    ASSERT_TRUE(workers.Run(1, 50, noting));
    EXPECT_EQ(workers.Threads(), 2u) << "a one-thread run keeps the pool";
    workers.Stop();
    EXPECT_EQ(workers.Threads(), 0u);
    ASSERT_TRUE(workers.Run(2, 50, noting));
    EXPECT_EQ(workers.Threads(), 1u);
}

// A gate a test opens once.
class Gate
{
public:
    void Open()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_open = true;
        m_changed.notify_all();
    }
    void Wait()
    {
        std::unique_lock<std::mutex> hold(m_lock);
        m_changed.wait(hold, [this] { return m_open; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_open = false;
};

// A loaded machine: more pool threads than the process has cores, a busy
// thread pinned to each of its cores, and pool thread 1 held back after it
// woke for the first frame (with that frame's task in hand) as if the system
// did not run it again. Every frame returns once its indices are done, each
// index run once and only while its own frame runs; thread 1, let go, takes
// nothing of the frames that have ended and serves the next one.
TEST(ScrRectWorkers, AFrameReturnsOnceItsIndicesAreDoneWhileAWokenThreadIsHeld)
{
    constexpr int kFrames = 20;
    constexpr uint32_t kIndices = 64;
    const auto threads = static_cast<int32_t>(2 * ScrUsableCores() + 2);
    CScrRectWorkers workers;
    Gate release;
    std::mutex lock;
    std::condition_variable changed;
    int held = 0;
    int returned = 0;
    workers.SetWakeHook([&](int32_t worker) {
        if (worker != 1)
            return;
        bool first = false;
        {
            std::lock_guard<std::mutex> hold(lock);
            first = held++ == 0;
            changed.notify_all();
        }
        if (first)
            release.Wait();
    });
    const CScrCpuLoad load;
    std::vector<std::atomic<int>> runs(static_cast<size_t>(kFrames + 1) * kIndices);
    std::atomic<int> running{-1};
    std::atomic<int> misplaced{0};
    std::atomic<int> failed{0};
    const auto runFrame = [&](int frame) {
        running = frame;
        const CScrRectWorkers::Task task = [&, frame](int32_t worker, uint32_t index) {
            // Thread 1 has the first frame's task in hand before any index is done.
            if (frame == 0 && index == 0)
            {
                std::unique_lock<std::mutex> hold(lock);
                changed.wait(hold, [&] { return held > 0; });
            }
            if (running != frame || (worker == 1 && frame < kFrames))
                ++misplaced;
            ++runs[static_cast<size_t>(frame) * kIndices + index];
            volatile uint32_t work = index;
            for (int i = 0; i < 20000; ++i)
                work = work * 33 + 1;
            return true;
        };
        if (!workers.Run(threads, kIndices, task))
            ++failed;
        running = -1;
    };
    std::thread encoder([&] {
        for (int frame = 0; frame < kFrames; ++frame)
        {
            runFrame(frame);
            std::lock_guard<std::mutex> hold(lock);
            ++returned;
            changed.notify_all();
        }
    });
    bool allReturned = false;
    {
        std::unique_lock<std::mutex> hold(lock);
        allReturned = changed.wait_for(hold, std::chrono::minutes(2), [&] { return returned == kFrames; });
    }
    release.Open();
    encoder.join();
    EXPECT_TRUE(allReturned) << returned << " of " << kFrames << " frames returned while thread 1 was held";
    runFrame(kFrames);
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(misplaced.load(), 0) << "a task ran outside its frame, or on the held thread";
    for (size_t i = 0; i < runs.size(); ++i)
        ASSERT_EQ(runs[i].load(), 1) << "frame " << i / kIndices << " index " << i % kIndices;
}

// The codec's pool: started by a frame worth it, never more workers than
// cores, ended by ScrInitEncoder; a frame below the threshold stays on the
// calling thread.
TEST(WorkerPool, StartedByAFrameWorthItAndEndedByInitEncoder)
{
    const auto cores = static_cast<size_t>(ScrUsableCores());
    CScrCodec codec;
    codec.SetWorkerCount(64);
    ASSERT_EQ(codec.ScrInitEncoder(640, 480, 24), 1);
    codec.ScrStartEncoding();
    std::mt19937 random(45);
    ScrTestPicture picture(640, 480);
    ASSERT_EQ(EncodeFrame(codec, picture).keyFrame, 1);
    // Two small changes: far below the default threshold.
    picture.FillRandom(random, 10, 10, 14, 14);
    picture.FillRandom(random, 300, 300, 304, 304);
    const ScrEncoded small = EncodeFrame(codec, picture);
    ASSERT_EQ(small.result, 1);
    ASSERT_EQ(FrameEntries(small.frame).size(), 2u);
    EXPECT_EQ(codec.WorkerThreads(), 0u);
    ChangePicture(Changes::Many, random, picture);
    codec.SetWorkerThreshold(0);
    ASSERT_EQ(EncodeFrame(codec, picture).result, 1);
    EXPECT_EQ(codec.WorkerThreads(), std::min<size_t>(cores, 4) - 1);
    EXPECT_LT(codec.WorkerThreads(), cores);
    ASSERT_EQ(codec.ScrInitEncoder(640, 480, 24), 1);
    EXPECT_EQ(codec.WorkerThreads(), 0u);
}

} // namespace
