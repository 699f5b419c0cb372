#include "ScrRectWorkers.h"

#include <system_error>

CScrRectWorkers::~CScrRectWorkers()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

int32_t CScrRectWorkers::Start(int32_t threads)
{
    while (static_cast<int32_t>(m_threads.size()) < threads)
    {
        try
        {
            const auto worker = static_cast<int32_t>(m_threads.size());
            m_threads.emplace_back(&CScrRectWorkers::Loop, this, worker, m_generation);
        }
        catch (const std::system_error&)
        {
            break;
        }
    }
    return static_cast<int32_t>(m_threads.size());
}

bool CScrRectWorkers::Run(uint32_t count, const Task& task)
{
    std::unique_lock<std::mutex> hold(m_lock);
    m_task = &task;
    m_count = count;
    m_next = 0;
    m_failed = false;
    m_busy = static_cast<int32_t>(m_threads.size());
    ++m_generation;
    m_wake.notify_all();
    m_done.wait(hold, [this] { return m_busy == 0; });
    m_task = nullptr;
    return !m_failed;
}

void CScrRectWorkers::Loop(int32_t worker, uint64_t seen)
{
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;)
    {
        m_wake.wait(hold, [this, seen] { return m_stopping || m_generation != seen; });
        if (m_stopping)
            return;
        seen = m_generation;
        hold.unlock();
        Drain(worker);
        hold.lock();
        if (--m_busy == 0)
            m_done.notify_one();
    }
}

void CScrRectWorkers::Drain(int32_t worker)
{
    for (;;)
    {
        const uint32_t index = m_next.fetch_add(1);
        if (index >= m_count || m_failed)
            return;
        bool done = false;
        try
        {
            done = (*m_task)(worker, index);
        }
        catch (...)
        {
            done = false;
        }
        if (!done)
            m_failed = true;
    }
}
