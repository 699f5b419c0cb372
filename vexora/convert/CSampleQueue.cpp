/*
 * Passes samples from a writer to a reader through a bounded deque under one mutex, with a state
 * that decides whether samples may enter and what an empty queue means to a reader. One condition
 * variable serves both sides, so every change wakes all waiters and each checks its own condition
 * again.
 */
#include "CSampleQueue.h"

#include <chrono>

void CSampleQueue::Changed()
{
    m_changed.notify_all();
    if (m_signal != NULL)
    {
        // Takes the signal's mutex while the queue's is held. The signal never calls into a queue,
        // so the two are not taken in the opposite order there.
        m_signal->Changed();
    }
}

void CSampleQueue::Open()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_state != State::Open)
    {
        m_samples.clear();
        m_state = State::Open;
    }
    Changed();
}

void CSampleQueue::Close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_samples.clear();
    m_state = State::Closed;
    Changed();
}

void CSampleQueue::EndOfStream()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A closed queue stays closed, so an end that arrives after a stop does not make readers see
    // an end of stream.
    if (m_state == State::Open)
    {
        m_state = State::Ended;
    }
    Changed();
}

bool CSampleQueue::Push(const ComPtr<IVexoraSample>& sample)
{
    return Push(sample, INFINITE) == S_OK;
}

HRESULT CSampleQueue::Push(const ComPtr<IVexoraSample>& sample, DWORD timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto room = [this]() { return m_state != State::Open || m_samples.size() < m_capacity; };
    if (timeoutMs == INFINITE)
    {
        m_changed.wait(lock, room);
    }
    else if (!m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), room))
    {
        return VEXORA_E_TIMEOUT;
    }
    if (m_state != State::Open)
    {
        return VFW_E_WRONG_STATE;
    }
    m_samples.push_back(sample);
    Changed();
    return S_OK;
}

HRESULT CSampleQueue::Pop(DWORD timeoutMs, IVexoraSample** ppSample)
{
    CheckPointer(ppSample, E_POINTER);
    *ppSample = NULL;
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto ready = [this]() { return !m_samples.empty() || m_state != State::Open; };
    bool woken = true;
    if (timeoutMs == INFINITE)
    {
        m_changed.wait(lock, ready);
    }
    else
    {
        woken = m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
    }
    // Samples come before the state and the time-out: a queue that ended with two samples left
    // gives S_OK twice and only then VEXORA_E_END_OF_STREAM.
    if (!m_samples.empty())
    {
        *ppSample = m_samples.front().Detach();
        m_samples.pop_front();
        Changed();
        return S_OK;
    }
    if (!woken)
    {
        return VEXORA_E_TIMEOUT;
    }
    return m_state == State::Ended ? VEXORA_E_END_OF_STREAM : VFW_E_WRONG_STATE;
}

CSampleQueue::Readiness CSampleQueue::Peek()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_samples.empty())
    {
        return Readiness::Sample;
    }
    switch (m_state)
    {
    case State::Open:
        return Readiness::Waiting;
    case State::Ended:
        return Readiness::Ended;
    default:
        return Readiness::Closed;
    }
}
