// The samples a sample target has received and not yet handed out. The streaming thread waits
// while the queue is full (so nothing is lost); a reader waits while it is empty, up to its
// time-out. The end of the stream, a stop and a flush are known at once: a reader of an ended
// or closed queue that holds nothing more fails without waiting, and a waiting writer is let go.
#pragma once

#include <streams.h>

#include <condition_variable>
#include <deque>
#include <mutex>

#include "ComPtr.h"
#include "VexoraCapture.h"

class CSampleQueue
{
public:
    explicit CSampleQueue(size_t capacity) : m_capacity(capacity) {}

    // Empty and accepting (a new run, the end of a flush).
    void Open();
    // Empty and refusing; every waiter returns (a stop, the start of a flush).
    void Close();
    void EndOfStream();

    // False when the queue was closed instead of taking the sample.
    bool Push(const ComPtr<IVexoraSample>& sample);
    // VFW_E_TIMEOUT when nothing came in time, HRESULT_FROM_WIN32(ERROR_NO_MORE_ITEMS) at the end
    // of the stream, VFW_E_WRONG_STATE while closed.
    HRESULT Pop(DWORD timeoutMs, IVexoraSample** ppSample);

private:
    enum class State
    {
        Open,
        Ended,
        Closed,
    };

    const size_t m_capacity;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<ComPtr<IVexoraSample>> m_samples;
    State m_state = State::Open;
};
