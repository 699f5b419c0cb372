// The samples a stream has received and not yet handed out. The writer waits while the queue is
// full (so nothing is lost), up to its time-out when it gives one; a reader waits while it is
// empty, up to its time-out. The end of the stream, a stop and a flush are known at once: a
// reader of an ended or closed queue that holds nothing more fails without waiting, and a
// waiting writer is let go. A queue may report its changes to a signal that a reader of several
// queues waits on.
#pragma once

#include <streams.h>

#include <condition_variable>
#include <deque>
#include <mutex>

#include "CQueueSignal.h"
#include "ComPtr.h"
#include "VexoraCapture.h"

class CSampleQueue
{
public:
    // What a reader would find now.
    enum class Readiness
    {
        Sample,
        Waiting,
        Ended,
        Closed,
    };

    explicit CSampleQueue(size_t capacity, CQueueSignal* pSignal = NULL) : m_capacity(capacity), m_signal(pSignal) {}

    // Accepting (a new run, the end of a flush); emptied unless it was accepting already, so
    // samples given before a first run wait for it.
    void Open();
    // Empty and refusing; every waiter returns (a stop, the start of a flush).
    void Close();
    void EndOfStream();

    // False when the queue was closed or ended instead of taking the sample.
    bool Push(const ComPtr<IVexoraSample>& sample);
    // S_OK, VEXORA_E_TIMEOUT when no room came in time, VFW_E_WRONG_STATE when the queue was
    // closed or ended.
    HRESULT Push(const ComPtr<IVexoraSample>& sample, DWORD timeoutMs);
    // VEXORA_E_TIMEOUT when nothing came in time, VEXORA_E_END_OF_STREAM at the end of the
    // stream, VFW_E_WRONG_STATE while closed.
    HRESULT Pop(DWORD timeoutMs, IVexoraSample** ppSample);
    Readiness Peek();

private:
    enum class State
    {
        Open,
        Ended,
        Closed,
    };

    // Under the lock: wakes the queue's own waiters and the watching reader.
    void Changed();

    const size_t m_capacity;
    CQueueSignal* const m_signal;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<ComPtr<IVexoraSample>> m_samples;
    State m_state = State::Open;
};
