// The calling process's committed private memory, counted region by region (Wine keeps no
// private-usage count), and its highest value while a test does something: a watch samples it on
// a thread of its own until it is stopped.
#pragma once

#include <windows.h>

#include <atomic>
#include <thread>

// Bytes of private memory the process has committed now.
SIZE_T CommittedPrivateBytes();

class PeakCommitWatch
{
public:
    // Starts sampling at once.
    PeakCommitWatch();
    PeakCommitWatch(const PeakCommitWatch&) = delete;
    PeakCommitWatch& operator=(const PeakCommitWatch&) = delete;
    ~PeakCommitWatch();

    // Stops sampling (a last sample is taken) and gives the highest committed private bytes seen.
    SIZE_T Stop();

private:
    std::atomic<bool> m_stop{false};
    std::atomic<SIZE_T> m_peak{0};
    std::thread m_sampler;
};
