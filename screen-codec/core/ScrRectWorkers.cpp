#include "ScrRectWorkers.h"

#include <algorithm>

bool CScrRectWorkers::Run(int32_t threads, uint32_t count, const Task& task)
{
    if (threads > 1)
        StartThreads(static_cast<size_t>(threads - 1));
    const auto helpers =
        static_cast<int32_t>(std::min(m_threads.size(), static_cast<size_t>(threads > 1 ? threads - 1 : 0)));
    m_next = 0;
    m_failed = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_task = &task;
        m_count = count;
        m_helpers = helpers;
        m_busy = helpers;
        ++m_run;
    }
    if (helpers > 0)
        m_wake.notify_all();
    Drain(0);
    std::unique_lock<std::mutex> lock(m_lock);
    m_done.wait(lock, [this] { return m_busy == 0; });
    m_task = nullptr;
    return !m_failed;
}

void CScrRectWorkers::StartThreads(size_t wanted)
{
    try
    {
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
    m_stopping = false;
}

void CScrRectWorkers::Serve(int32_t worker, uint64_t seen)
{
    for (;;)
    {
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_wake.wait(lock, [this, seen] { return m_stopping || m_run != seen; });
            if (m_stopping)
                return;
            seen = m_run;
            if (worker > m_helpers)
                continue;
        }
        Drain(worker);
        std::lock_guard<std::mutex> lock(m_lock);
        if (--m_busy == 0)
            m_done.notify_one();
    }
}

void CScrRectWorkers::Drain(int32_t worker)
{
    const Task& task = *m_task;
    const uint32_t count = m_count;
    for (;;)
    {
        const uint32_t index = m_next.fetch_add(1);
        if (index >= count || m_failed)
            return;
        bool done = false;
        try
        {
            done = task(worker, index);
        }
        catch (...)
        {
            done = false;
        }
        if (!done)
            m_failed = true;
    }
}
