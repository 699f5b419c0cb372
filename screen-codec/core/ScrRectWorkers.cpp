/*
 * Shares the indices of a task between the calling thread and helper threads that are kept from
 * run to run. Run publishes the task under the lock with a new run number and wakes the helpers;
 * caller and helpers then draw indices through one atomic value holding the run number in its
 * upper half and the next index in its lower half. Whoever finishes the last index wakes the
 * caller, which waits until none is outstanding.
 */
#include "ScrRectWorkers.h"

#include <algorithm>

bool CScrRectWorkers::Run(int32_t threads, uint32_t count, const Task& task)
{
    if (threads > 1)
        StartThreads(static_cast<size_t>(threads - 1));
    // Earlier runs may have left more threads than are wanted now, or fewer may have started. With
    // threads = 4, at most workers 1 to 3 help; the caller is worker 0.
    const auto helpers =
        static_cast<int32_t>(std::min(m_threads.size(), static_cast<size_t>(threads > 1 ? threads - 1 : 0)));
    uint32_t run = 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        run = ++m_run;
        m_task = &task;
        m_count = count;
        m_helpers = helpers;
        m_failed = false;
        m_unfinished = count;
        m_next = static_cast<uint64_t>(run) << 32;
    }
    if (helpers > 0)
        m_wake.notify_all();
    Drain(0, run, &task, count);
    std::unique_lock<std::mutex> lock(m_lock);
    m_done.wait(lock, [this] { return m_unfinished == 0; });
    m_task = nullptr;
    return !m_failed;
}

void CScrRectWorkers::SetWakeHook(WakeHook hook)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_wakeHook = std::move(hook);
}

void CScrRectWorkers::StartThreads(size_t wanted)
{
    try
    {
        // m_run is passed as already seen, so a new thread sleeps until Run raises the number.
        while (m_threads.size() < wanted)
            m_threads.emplace_back(&CScrRectWorkers::Serve, this, static_cast<int32_t>(m_threads.size() + 1), m_run);
    }
    catch (...)
    {
        // The threads that did start take every index between them and the caller.
    }
}

void CScrRectWorkers::Stop()
{
    if (m_threads.empty())
        return;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
    m_threads.clear();
    std::lock_guard<std::mutex> lock(m_lock);
    // Reset so that a later Run can start threads again.
    m_stopping = false;
}

void CScrRectWorkers::Serve(int32_t worker, uint32_t seen)
{
    for (;;)
    {
        const Task* task = nullptr;
        uint32_t count = 0;
        bool hooked = false;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_wake.wait(lock, [this, seen] { return m_stopping || m_run != seen; });
            if (m_stopping)
                return;
            seen = m_run;
            // A run that has ended already, or one that does not want this thread.
            if (!m_task || worker > m_helpers)
                continue;
            task = m_task;
            count = m_count;
            hooked = static_cast<bool>(m_wakeHook);
        }
        if (hooked)
            m_wakeHook(worker);
        Drain(worker, seen, task, count);
    }
}

// With run 5 and count 3 the lower half hands out 0, 1, 2 and is refused at 3, so it never carries
// into the run number. A thread still holding an older run number gets nothing.
bool CScrRectWorkers::Take(uint32_t run, uint32_t count, uint32_t* index)
{
    uint64_t next = m_next.load();
    for (;;)
    {
        if (static_cast<uint32_t>(next >> 32) != run || static_cast<uint32_t>(next) >= count)
            return false;
        if (m_next.compare_exchange_weak(next, next + 1))
        {
            *index = static_cast<uint32_t>(next);
            return true;
        }
    }
}

// The task is called only for an index Take handed out, which keeps its run
// from ending, and the task alive, until that index is done.
void CScrRectWorkers::Drain(int32_t worker, uint32_t run, const Task* task, uint32_t count)
{
    uint32_t index = 0;
    while (Take(run, count, &index))
    {
        // After a failure the remaining indices are still drawn and counted down without being
        // executed; otherwise the caller's wait would not end.
        if (!m_failed)
        {
            bool done = false;
            try
            {
                done = (*task)(worker, index);
            }
            catch (...)
            {
                done = false;
            }
            if (!done)
                m_failed = true;
        }
        if (m_unfinished.fetch_sub(1) == 1)
        {
            // Taking the lock keeps the signal from falling between the caller's check and its
            // sleep.
            std::lock_guard<std::mutex> lock(m_lock);
            m_done.notify_one();
        }
    }
}
