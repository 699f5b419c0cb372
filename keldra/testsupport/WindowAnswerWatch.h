// How long a window keeps its user waiting: a thread of its own sends the window an empty message
// again and again, as the system does to learn whether a window hangs, and keeps the longest time
// the window took to answer one. What a click meets while the window's thread works.
#pragma once

#include <windows.h>

#include <atomic>
#include <thread>

class WindowAnswerWatch
{
public:
    // Starts sending at once.
    explicit WindowAnswerWatch(HWND window);
    ~WindowAnswerWatch();
    WindowAnswerWatch(const WindowAnswerWatch&) = delete;
    WindowAnswerWatch& operator=(const WindowAnswerWatch&) = delete;

    // Waits, dispatching the calling thread's messages, until the window has answered a message;
    // FALSE when it did not within the time given.
    bool WaitForAnAnswer(DWORD timeoutMs);
    // Sends no more once the message in flight is answered (the calling thread's messages are
    // dispatched meanwhile, so the window's own thread may call it); the longest wait in seconds.
    double Stop();
    // The messages the window has answered so far.
    int Answers() const { return m_answered; }

    // The clock the watch measures with: the performance counter, in milliseconds.
    static double Milliseconds();

private:
    void Run();

    const HWND m_window;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
    std::atomic<int> m_answered{0};
    // Milliseconds: a 32-bit build has no lock-free atomic of 8 bytes.
    std::atomic<unsigned> m_longestMs{0};
    std::thread m_thread;
};
