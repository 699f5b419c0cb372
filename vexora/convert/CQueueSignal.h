// What a reader of several sample queues waits on: every queue it watches counts a change here
// (a sample in or out, an end, a close), so a reader that looked at the queues under one count
// and then waits for the next misses no change made in between.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class CQueueSignal
{
public:
    CQueueSignal() = default;
    CQueueSignal(const CQueueSignal&) = delete;
    CQueueSignal& operator=(const CQueueSignal&) = delete;

    uint64_t Changes();
    void Changed();
    // Waits until the count differs from `seen` or the time has passed; false on time-out.
    bool WaitPast(uint64_t seen, std::chrono::steady_clock::time_point deadline);

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    uint64_t m_changes = 0;
};
