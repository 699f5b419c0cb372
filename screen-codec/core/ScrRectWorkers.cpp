#include "ScrRectWorkers.h"

#include <thread>
#include <vector>

bool CScrRectWorkers::Run(int32_t threads, uint32_t count, const Task& task)
{
    m_next = 0;
    m_failed = false;
    std::vector<std::thread> running;
    try
    {
        running.reserve(static_cast<size_t>(threads));
        for (int32_t worker = 0; worker < threads; ++worker)
            running.emplace_back(&CScrRectWorkers::Drain, this, worker, count, std::cref(task));
    }
    catch (...)
    {
        // The threads that did start take every index between them.
    }
    if (running.empty())
        Drain(0, count, task);
    for (std::thread& thread : running)
        thread.join();
    return !m_failed;
}

void CScrRectWorkers::Drain(int32_t worker, uint32_t count, const Task& task)
{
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
