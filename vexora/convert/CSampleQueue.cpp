#include "CSampleQueue.h"

#include <chrono>

void CSampleQueue::Open()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_samples.clear();
    m_state = State::Open;
    m_changed.notify_all();
}

void CSampleQueue::Close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_samples.clear();
    m_state = State::Closed;
    m_changed.notify_all();
}

void CSampleQueue::EndOfStream()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_state == State::Open)
    {
        m_state = State::Ended;
    }
    m_changed.notify_all();
}

bool CSampleQueue::Push(const ComPtr<IVexoraSample>& sample)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this]() { return m_state != State::Open || m_samples.size() < m_capacity; });
    if (m_state != State::Open)
    {
        return false;
    }
    m_samples.push_back(sample);
    m_changed.notify_all();
    return true;
}

HRESULT CSampleQueue::Pop(DWORD timeoutMs, IVexoraSample** ppSample)
{
    CheckPointer(ppSample, E_POINTER);
    *ppSample = NULL;
    std::unique_lock<std::mutex> lock(m_mutex);
    const bool ready = m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                          [this]() { return !m_samples.empty() || m_state != State::Open; });
    if (!m_samples.empty())
    {
        *ppSample = m_samples.front().Detach();
        m_samples.pop_front();
        m_changed.notify_all();
        return S_OK;
    }
    if (!ready)
    {
        return VFW_E_TIMEOUT;
    }
    return m_state == State::Ended ? HRESULT_FROM_WIN32(ERROR_NO_MORE_ITEMS) : VFW_E_WRONG_STATE;
}
