// The worker threads that compress the rectangles of one frame. They are
// started for the frame and ended before it is done, so no thread of the
// codec outlives a call (a thread left waiting would hang a process that ends
// while a driver still holds a codec object). Each takes the next rectangle
// not yet taken until none is left. A task reports failure by returning
// false; nothing it throws leaves its thread, a throw counts as a failure.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

class CScrRectWorkers
{
public:
    // task(worker, index): worker is the running thread's number, below the
    // number of threads asked for.
    using Task = std::function<bool(int32_t worker, uint32_t index)>;

    // Runs `task` for every index below `count` on up to `threads` threads
    // (on the calling thread as worker 0 when the system starts none) and
    // returns when all are done; false when a task failed (indices after a
    // failure may be left out).
    bool Run(int32_t threads, uint32_t count, const Task& task);

private:
    void Drain(int32_t worker, uint32_t count, const Task& task);

    std::atomic<uint32_t> m_next{0};
    std::atomic<bool> m_failed{false};
};
