// A loaded machine in the tests: one busy thread on each core the process may
// use, each pinned to its core, for as long as the object lives.
#pragma once

#include <atomic>
#include <thread>
#include <vector>

class CScrCpuLoad
{
public:
    CScrCpuLoad();
    ~CScrCpuLoad();
    CScrCpuLoad(const CScrCpuLoad&) = delete;
    CScrCpuLoad& operator=(const CScrCpuLoad&) = delete;

    // The busy threads running.
    size_t Threads() const { return m_threads.size(); }

private:
    std::atomic<bool> m_stopping{false};
    std::vector<std::thread> m_threads;
};
