// A busy machine made by the test itself: threads that spin for the object's lifetime, each
// bound to the processors the process may run on (those it was started with), a number of them
// per processor. A test that must hold however busy the machine is keeps the processors it
// shares with the code under test busy while that code works, so its result never depends on
// what else the machine runs, and the threads end with the scope whatever the test's checks say.
#pragma once

#include <windows.h>

#include <atomic>
#include <thread>
#include <vector>

class BusyProcessors
{
public:
    explicit BusyProcessors(int threadsPerProcessor);
    BusyProcessors(const BusyProcessors&) = delete;
    BusyProcessors& operator=(const BusyProcessors&) = delete;
    // Stops the threads and waits for them.
    ~BusyProcessors();

    int ThreadCount() const { return static_cast<int>(m_threads.size()); }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};
