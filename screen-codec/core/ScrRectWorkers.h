// The pool of threads that compress the rectangles of one frame. The threads
// are started when a frame first needs them and kept, waiting, for the
// frames after it, until Stop (or the destructor) ends them; starting
// threads for every frame costs more than a small frame takes. The calling
// thread works too, as worker 0. Each worker takes the next rectangle not
// yet taken until none is left. A task reports failure by returning false;
// nothing it throws leaves its thread, a throw counts as a failure.
//
// A run ends when its last rectangle is done, whichever worker did it: a
// pool thread the system has not run yet (a loaded machine) holds up no
// frame. A thread that wakes after its run has ended takes nothing and waits
// for the next; the run's number is part of the index it takes, so it never
// takes an index of a later run for the task of an ended one.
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
    // Called by a pool thread woken for a run, before it takes any index.
    using WakeHook = std::function<void(int32_t worker)>;

    CScrRectWorkers() = default;
    ~CScrRectWorkers() { Stop(); }
    CScrRectWorkers(const CScrRectWorkers&) = delete;
    CScrRectWorkers& operator=(const CScrRectWorkers&) = delete;

    // Runs `task` for every index below `count` on the calling thread and up
    // to `threads` - 1 threads of the pool (fewer when the system starts no
    // more) and returns when every index is done; false when a task failed
    // (indices after a failure may be left out).
    bool Run(int32_t threads, uint32_t count, const Task& task);

    // Ends the pool's threads; the next Run starts them again.
    void Stop();

    // The pool's threads now running (for tests).
    size_t Threads() const { return m_threads.size(); }

    // For tests, before the first run: a hook that holds a woken thread back
    // stands for a thread the system does not run for a while.
    void SetWakeHook(WakeHook hook);

private:
    void StartThreads(size_t wanted);
    // A thread's loop; `seen` is the last run before it started.
    void Serve(int32_t worker, uint32_t seen);
    // Takes and runs indices of run `run` until none is left.
    void Drain(int32_t worker, uint32_t run, const Task* task, uint32_t count);
    bool Take(uint32_t run, uint32_t count, uint32_t* index);

    std::vector<std::thread> m_threads;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    // Guarded by m_lock: the run the threads are to take part in, how many
    // of them (workers 1 to m_helpers), its task (null once it has ended)
    // and its number of indices.
    uint32_t m_run = 0;
    int32_t m_helpers = 0;
    bool m_stopping = false;
    const Task* m_task = nullptr;
    uint32_t m_count = 0;
    WakeHook m_wakeHook;

    // The run's number (high half) and its next index not taken (low half).
    std::atomic<uint64_t> m_next{0};
    // The run's indices not yet done (taken and run, or skipped after a failure).
    std::atomic<uint32_t> m_unfinished{0};
    std::atomic<bool> m_failed{false};
};
