/*
 * Spins a fixed number of threads per allowed processor, from construction until the destructor
 * has joined them.
 */
#include "BusyProcessors.h"

BusyProcessors::BusyProcessors(int threadsPerProcessor)
{
    DWORD_PTR processMask = 0;
    DWORD_PTR systemMask = 0;
    if (!::GetProcessAffinityMask(::GetCurrentProcess(), &processMask, &systemMask) || processMask == 0)
        processMask = 1;
    int processors = 0;
    // Each step clears the lowest set bit, so mask 1011 (binary) counts 3 processors.
    for (DWORD_PTR bits = processMask; bits != 0; bits &= bits - 1)
        ++processors;
    for (int i = 0; i < processors * threadsPerProcessor; ++i)
    {
        m_threads.emplace_back([this, processMask] {
            ::SetThreadAffinityMask(::GetCurrentThread(), processMask);
            while (!m_stop.load(std::memory_order_relaxed))
            {
            }
        });
    }
}

BusyProcessors::~BusyProcessors()
{
    // The flag goes first: without it the threads spin on and join never returns.
    m_stop.store(true);
    for (std::thread& thread : m_threads)
        thread.join();
}
