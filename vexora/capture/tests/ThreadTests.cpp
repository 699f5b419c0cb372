// A stop on the user-interface thread racing the capture filter's streaming thread, which
// reports a closed source window and reads the control's state from its callback, and racing
// another thread that reads the state without pause.
#include <memory>

#include "CaptureTestSupport.h"

namespace {

// Reads the state from a thread of its own until told to end; counts the reads and the
// values outside the six states.
class StateReader
{
public:
    explicit StateReader(IVexoraCapture* pControl)
        : m_pControl(pControl), m_quit(CreateEventW(NULL, TRUE, FALSE, NULL)), m_reads(0), m_invalid(0)
    {
        m_thread = CreateThread(NULL, 0, Run, this, 0, NULL);
    }
    ~StateReader()
    {
        SetEvent(m_quit);
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
        CloseHandle(m_quit);
    }
    StateReader(const StateReader&) = delete;
    StateReader& operator=(const StateReader&) = delete;

    LONG Reads() const { return m_reads; }
    LONG Invalid() const { return m_invalid; }

private:
    static DWORD WINAPI Run(LPVOID pParam)
    {
        StateReader* pThis = static_cast<StateReader*>(pParam);
        while (WaitForSingleObject(pThis->m_quit, 0) == WAIT_TIMEOUT)
        {
            long state = -1;
            if (FAILED(pThis->m_pControl->get_State(&state)) || state < 0 || state > 5)
            {
                InterlockedIncrement(&pThis->m_invalid);
            }
            InterlockedIncrement(&pThis->m_reads);
        }
        return 0;
    }

    IVexoraCapture* m_pControl;
    HANDLE m_quit;
    HANDLE m_thread;
    volatile LONG m_reads;
    volatile LONG m_invalid;
};

// The program's side of the filter's callback: reads the state as the recording models do.
class StateReadingCallback : public ITorvexUserCallback
{
public:
    explicit StateReadingCallback(IVexoraCapture* pControl) : m_pControl(pControl), m_reads(0) {}

    STDMETHODIMP QueryInterface(REFIID, void** ppv) override
    {
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP RegionDataProc(long, long, long, long, BYTE*) override { return S_OK; }
    STDMETHODIMP WindowDataProc(long, WindowSelectStatusConstants, BYTE*) override { return S_OK; }
    STDMETHODIMP NotifyCallbackProc(NotifyCallbackConstants, BYTE*) override
    {
        long state = 0;
        if (SUCCEEDED(m_pControl->get_State(&state)))
        {
            InterlockedIncrement(&m_reads);
        }
        return S_OK;
    }

    LONG Reads() const { return m_reads; }

private:
    IVexoraCapture* m_pControl;
    volatile LONG m_reads;
};

} // namespace

TEST(CaptureThreads, StopWhileTheFilterReportsAClosedWindow)
{
    ComApartment com{COINIT_APARTMENTTHREADED};
    const RECT region = {0, 0, 64, 48};
    ScreenCapture capture;
    CreateScreenCapture(region, capture);
    ASSERT_TRUE(capture.control);
    StateReadingCallback callback(capture.control.Get());
    ASSERT_HRESULT_SUCCEEDED(capture.torvex->SetCallbackObject(&callback, NULL));
    ASSERT_HRESULT_SUCCEEDED(capture.torvex->put_NotifyCallback(7));
    ASSERT_HRESULT_SUCCEEDED(capture.torvex->put_EnableRegion(VARIANT_FALSE));
    ASSERT_HRESULT_SUCCEEDED(capture.torvex->put_OnSourceClose(CLOSE_STOP_CAPTURING));
    NotificationSink sink;
    StateReader reader(capture.control.Get());
    const LONG kReadsPerRound = 125;

    for (int round = 0; round < 8; ++round)
    {
        std::unique_ptr<AnimationWindow> pWindow(new AnimationWindow(300, 300, 64, 48));
        ASSERT_HRESULT_SUCCEEDED(
            capture.torvex->put_SourceWindowHandle(static_cast<long>(reinterpret_cast<LONG_PTR>(pWindow->Window()))));
        ASSERT_HRESULT_SUCCEEDED(capture.torvex->put_CaptureSource(CAPTURE_SELECTEDWINDOW));
        sink.Clear();
        TempPath file(L"race.avi");
        StartCapture(capture.control.Get(), sink, file.Path(), 0);
        ASSERT_TRUE(WaitUntil([&] { return CapturedFrames(capture.control.Get()) > 0; }, kCaptureWaitMs, true))
            << "round " << round;
        // The reader reads on through the round and its stop: it has read since the round began
        // (however slowly a busy machine runs it).
        const LONG readsBefore = reader.Reads();
        EXPECT_TRUE(WaitUntil([&] { return reader.Reads() >= readsBefore + kReadsPerRound; }, kCaptureWaitMs, true))
            << "round " << round << ": the reader does not read";
        // The rounds close the window at different moments of the filter's frame period.
        PumpMessagesFor(static_cast<DWORD>(40 * round));
        const LONG reportsBefore = callback.Reads();
        pWindow.reset();
        // The filter notices the window is gone on its streaming thread while this thread
        // stops, at once, a little later, or once the filter has reported it and ends the
        // capture itself: whichever ends the capture, it completes once.
        if (round % 3 == 2)
        {
            EXPECT_TRUE(WaitUntil([&] { return callback.Reads() > reportsBefore; }, kCaptureWaitMs, true))
                << "round " << round << ": the filter never reported the closed window";
        }
        else
        {
            PumpMessagesFor(static_cast<DWORD>(round % 3) * 90);
        }
        ASSERT_HRESULT_SUCCEEDED(capture.control->Stop());
        ASSERT_TRUE(sink.WaitFor(1, kCaptureWaitMs)) << "round " << round;
        // Time for a second completion to come, were the capture to complete twice.
        PumpMessagesFor(50);
        int completions = 0;
        for (const Notification& n : sink.Received())
        {
            completions += n.code == 1 ? 1 : 0;
        }
        EXPECT_EQ(completions, 1) << "round " << round;
        long state = -1;
        ASSERT_HRESULT_SUCCEEDED(capture.control->get_State(&state));
        EXPECT_EQ(state, 1);
    }
    EXPECT_GT(callback.Reads(), 0) << "the filter never reported a closed window";
    EXPECT_EQ(reader.Invalid(), 0);
    capture.torvex->SetCallbackObject(NULL, NULL);
}
