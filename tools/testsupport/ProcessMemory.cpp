/*
 * Measures the process's committed private memory by walking its address space, and keeps the
 * highest value seen. A thread samples it from construction until Stop, which the destructor also
 * calls.
 */
#include "ProcessMemory.h"

#include <algorithm>

SIZE_T CommittedPrivateBytes()
{
    SIZE_T total = 0;
    MEMORY_BASIC_INFORMATION region = {};
    for (const BYTE* at = nullptr; ::VirtualQuery(at, &region, sizeof region) == sizeof region;
         at = static_cast<const BYTE*>(region.BaseAddress) + region.RegionSize)
    {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            total += region.RegionSize;
        if (region.RegionSize == 0)
            break;
    }
    return total;
}

PeakCommitWatch::PeakCommitWatch() : m_peak(CommittedPrivateBytes())
{
    m_sampler = std::thread([this] {
        // Sampled nearly back to back, so a buffer that lives only while a frame decodes is seen.
        while (!m_stop.load())
        {
            const SIZE_T now = CommittedPrivateBytes();
            m_peak.store(std::max(m_peak.load(), now));
            ::Sleep(1);
        }
    });
}

PeakCommitWatch::~PeakCommitWatch()
{
    Stop();
}

SIZE_T PeakCommitWatch::Stop()
{
    // A second Stop finds the thread already joined and returns the same peak.
    if (m_sampler.joinable())
    {
        m_stop.store(true);
        m_sampler.join();
        // One last sample takes in memory committed since the thread's final pass; with the thread
        // ended, nothing else writes m_peak.
        m_peak.store(std::max(m_peak.load(), CommittedPrivateBytes()));
    }
    return m_peak.load();
}
