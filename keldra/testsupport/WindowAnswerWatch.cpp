#include "WindowAnswerWatch.h"

#include "WaitUntil.h"

namespace {

// A window silent this long counts as this long and is asked again.
const UINT kGiveUpMs = 120000;
// The pause between an answer and the next message: a fine enough grain, little work for the window.
const DWORD kPauseMs = 5;

} // namespace

double WindowAnswerWatch::Milliseconds()
{
    LARGE_INTEGER frequency;
    LARGE_INTEGER counter;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&counter);
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

WindowAnswerWatch::WindowAnswerWatch(HWND window) : m_window(window), m_thread([this] { Run(); })
{
}

WindowAnswerWatch::~WindowAnswerWatch()
{
    Stop();
}

void WindowAnswerWatch::Run()
{
    while (!m_stop)
    {
        const double start = Milliseconds();
        DWORD_PTR answer = 0;
        ::SendMessageTimeoutA(m_window, WM_NULL, 0, 0, SMTO_NORMAL, kGiveUpMs, &answer);
        const unsigned waited = static_cast<unsigned>(Milliseconds() - start);
        if (waited > m_longestMs)
            m_longestMs = waited;
        ++m_answered;
        ::Sleep(kPauseMs);
    }
    m_done = true;
}

bool WindowAnswerWatch::WaitForAnAnswer(DWORD timeoutMs)
{
    const int before = m_answered;
    return WaitUntil([&] { return m_answered > before; }, timeoutMs, true);
}

double WindowAnswerWatch::Stop()
{
    if (m_thread.joinable())
    {
        m_stop = true;
        while (!m_done)
        {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            PumpMessages();
        }
        m_thread.join();
    }
    return m_longestMs / 1000.0;
}
