// The pool of threads that compress the rectangles of one frame. The threads
// are started when a frame first needs them and kept, waiting, for the
// frames after it, until Stop (or the destructor) ends them; starting
// threads for every frame costs more than a small frame takes. The calling
// thread works too, as worker 0. Each worker takes the next rectangle not
// yet taken until none is left. A task reports failure by returning false;
// nothing it throws leaves its thread, a throw counts as a failure.
//
// A waiting thread holds no lock, so a process that ends while a codec
// object still holds its pool (a driver never closed) is not held up by it.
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
    // number of threads asked for.
    using Task = std::function<bool(int32_t worker, uint32_t index)>;

    CScrRectWorkers() = default;
    ~CScrRectWorkers() { Stop(); }
    CScrRectWorkers(const CScrRectWorkers&) = delete;
    CScrRectWorkers& operator=(const CScrRectWorkers&) = delete;

    // Runs `task` for every index below `count` on the calling thread and up
    // to `threads` - 1 threads of the pool (fewer when the system starts no
    // more) and returns when all are done; false when a task failed (indices
    // after a failure may be left out).
    bool Run(int32_t threads, uint32_t count, const Task& task);

    // Ends the pool's threads; the next Run starts them again.
    void Stop();

    // The pool's threads now running (for tests).
    size_t Threads() const { return m_threads.size(); }

private:
    void StartThreads(size_t wanted);
    // A thread's loop; `seen` is the last run before it started.
    void Serve(int32_t worker, uint64_t seen);
    void Drain(int32_t worker);

    std::vector<std::thread> m_threads;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    // Guarded by m_lock: the run the threads are to take part in, how many
    // of them (workers 1 to m_helpers) and how many are still at it.
    uint64_t m_run = 0;
    int32_t m_helpers = 0;
    int32_t m_busy = 0;
    bool m_stopping = false;
    const Task* m_task = nullptr;
    uint32_t m_count = 0;

    std::atomic<uint32_t> m_next{0};
    std::atomic<bool> m_failed{false};
};
