// The worker threads that compress the rectangles of one frame. The threads
// are started on the first frame that needs them and wait between frames;
// each runs the frame's task for the next rectangle not yet taken until none
// is left. A task reports failure by returning false; nothing it throws
// leaves its thread, a throw counts as a failure.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class CScrRectWorkers
{
public:
    // task(worker, index): worker is the running thread's number, below the
    // count of running threads.
    using Task = std::function<bool(int32_t worker, uint32_t index)>;

    CScrRectWorkers() = default;
    ~CScrRectWorkers();
    CScrRectWorkers(const CScrRectWorkers&) = delete;
    CScrRectWorkers& operator=(const CScrRectWorkers&) = delete;

    // Starts threads until `threads` run (a thread the system refuses is left
    // out) and returns how many run.
    int32_t Start(int32_t threads);

    // Runs `task` for every index below `count` on the running threads and
    // returns when all are done; false when a task failed (indices after a
    // failure may be left out).
    bool Run(uint32_t count, const Task& task);

private:
    // `seen` is the Run generation at the thread's start.
    void Loop(int32_t worker, uint64_t seen);
    void Drain(int32_t worker);

    std::vector<std::thread> m_threads;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    uint64_t m_generation = 0; // one more for every Run
    int32_t m_busy = 0;        // threads still working on this Run
    bool m_stopping = false;
    const Task* m_task = nullptr;
    uint32_t m_count = 0;
    std::atomic<uint32_t> m_next{0};
    std::atomic<bool> m_failed{false};
};
