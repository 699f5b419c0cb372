/*
 * The wait compares the count under the same mutex that Changed holds while counting, so a change
 * made before the wait begins ends it at once.
 */
#include "CQueueSignal.h"

uint64_t CQueueSignal::Changes()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_changes;
}

void CQueueSignal::Changed()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_changes++;
    m_changed.notify_all();
}

bool CQueueSignal::WaitPast(uint64_t seen, std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_until(lock, deadline, [&]() { return m_changes != seen; });
}
