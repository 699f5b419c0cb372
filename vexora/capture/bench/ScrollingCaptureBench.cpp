// Live recordings of a scrolling window on a 1920 x 1080 screen at 15 frames a second, 20 s of
// recorded time each, through the registered capture control with the screen codec and IMA ADPCM
// sound from the null sink's monitor, as the program records: with the codec's worker pool and
// with one thread, in the order pool, one, one, pool so that a drift of the machine's load falls
// on both. Prints the frames each recording captured and dropped. The codec takes its number of
// workers from the cores the process may use when its encoder filter is made, so a one-thread
// recording selects the encoder while the process is held to one core, and lets it use all of
// them again before it records. Not a test: scripts/capture-bench.sh runs it.
#include <gtest/gtest.h>

#include <cstdio>

#include "CaptureTestSupport.h"
#include "ScrBenchScenes.h"

namespace {

const int kWidth = 1920;
const int kHeight = 1080;
const float kFrameRate = 15.0f;
const double kSeconds = 20.0;
// Far beyond the recording's length on a loaded machine.
const DWORD kWaitMs = static_cast<DWORD>(kSeconds * 1000) + 60000;
// How often the window scrolls by a line.
const DWORD kScrollMs = 50;

// A window over the screen showing the scene benchmark's text window scrolling by a line every
// kScrollMs, painted by a thread of its own.
class ScrollingWindow
{
public:
    ScrollingWindow() : m_quit(CreateEventW(NULL, TRUE, FALSE, NULL))
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(NULL);
        wc.lpszClassName = L"VexoraCaptureBenchScrolling";
        RegisterClassW(&wc);
        m_window = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"Scrolling", WS_POPUP | WS_VISIBLE, 0, 0, kWidth,
                                   kHeight, NULL, NULL, wc.hInstance, NULL);
        m_thread = CreateThread(NULL, 0, PaintThread, this, 0, NULL);
    }
    ~ScrollingWindow()
    {
        SetEvent(m_quit);
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
        CloseHandle(m_quit);
        DestroyWindow(m_window);
    }
    ScrollingWindow(const ScrollingWindow&) = delete;
    ScrollingWindow& operator=(const ScrollingWindow&) = delete;

private:
    static DWORD WINAPI PaintThread(LPVOID pParam)
    {
        ScrollingWindow* pThis = static_cast<ScrollingWindow*>(pParam);
        CScrBenchScene scene(CScrBenchScene::Scrolling, kWidth, kHeight);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = kWidth;
        info.bmiHeader.biHeight = kHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        do
        {
            scene.Advance();
            HDC dc = GetDC(pThis->m_window);
            SetDIBitsToDevice(dc, 0, 0, kWidth, kHeight, 0, 0, 0, kHeight, scene.Picture(), &info, DIB_RGB_COLORS);
            ReleaseDC(pThis->m_window, dc);
            GdiFlush();
        } while (WaitForSingleObject(pThis->m_quit, kScrollMs) == WAIT_TIMEOUT);
        return 0;
    }

    HWND m_window = NULL;
    HANDLE m_quit;
    HANDLE m_thread = NULL;
};

struct Figures
{
    long captured = -1;
    long dropped = -1;
    double seconds = 0;
};

int CoresOf(DWORD_PTR mask)
{
    int cores = 0;
    for (; mask; mask &= mask - 1)
        ++cores;
    return cores;
}

void Record(bool pool, const TempPath& file, Figures& figures)
{
    ScreenCapture capture;
    CreateScreenCapture({0, 0, kWidth, kHeight}, capture);
    ASSERT_TRUE(capture.control);
    ASSERT_HRESULT_SUCCEEDED(capture.torvex->put_CaptureFrameRate(kFrameRate));
    ComPtr<IVexoraDeviceList> compressors;
    ASSERT_HRESULT_SUCCEEDED(capture.control->get_VideoCompressors(compressors.Receive()));
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &process, &system));
    if (!pool)
    {
        ASSERT_TRUE(SetProcessAffinityMask(GetCurrentProcess(), process & (~process + 1)));
    }
    const HRESULT selected = SelectByName(compressors.Get(), kKscrEncoderMoniker);
    if (!pool)
    {
        ASSERT_TRUE(SetProcessAffinityMask(GetCurrentProcess(), process));
    }
    ASSERT_HRESULT_SUCCEEDED(selected);
    SelectSound(capture.control.Get(), kImaAdpcmMoniker);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_HRESULT_SUCCEEDED(capture.control->put_MasterStream(-1));
    NotificationSink sink;
    StartCapture(capture.control.Get(), sink, file.Path(), 0);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_TRUE(WaitUntil([&] { return RecordedTime(capture.control.Get()) >= kSeconds; }, kWaitMs, true));
    StopCapture(capture.control.Get(), sink);
    ASSERT_EQ(sink.Received().back().value, 1) << "the recording did not complete";
    ASSERT_HRESULT_SUCCEEDED(capture.control->get_CapturedFrames(&figures.captured));
    ASSERT_HRESULT_SUCCEEDED(capture.control->get_DroppedFrames(&figures.dropped));
    ASSERT_HRESULT_SUCCEEDED(capture.control->get_Duration(&figures.seconds));
}

} // namespace

TEST(ScrollingCaptureBench, FramesDroppedWithTheWorkerPoolAndWithOneThread)
{
    ComApartment com{COINIT_APARTMENTTHREADED};
    RegisterModules();
    ASSERT_GE(GetSystemMetrics(SM_CXSCREEN), kWidth)
        << "the session's screen is too small: run scripts/capture-bench.sh";
    ASSERT_GE(GetSystemMetrics(SM_CYSCREEN), kHeight)
        << "the session's screen is too small: run scripts/capture-bench.sh";
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &process, &system));
    std::printf("the process may use %d cores (mask 0x%llx)\n", CoresOf(process),
                static_cast<unsigned long long>(process));
    ScrollingWindow window;
    const bool order[] = {true, false, false, true};
    long captured[2] = {0, 0};
    long dropped[2] = {0, 0};
    for (bool pool : order)
    {
        const char* name = pool ? "pool" : "one thread";
        SCOPED_TRACE(name);
        TempPath file(L"capture-bench.avi");
        Figures figures;
        Record(pool, file, figures);
        ASSERT_FALSE(HasFatalFailure());
        captured[pool] += figures.captured;
        dropped[pool] += figures.dropped;
        std::printf("%-10s %d x %d at %.0f fps for %.1f s: %ld frames captured, %ld dropped\n", name, kWidth, kHeight,
                    kFrameRate, figures.seconds, figures.captured, figures.dropped);
        std::fflush(stdout);
    }
    std::printf("two recordings each: pool %ld captured, %ld dropped; one thread %ld captured, %ld dropped: the pool "
                "dropped %+ld against one thread (target: no more)\n",
                captured[1], dropped[1], captured[0], dropped[0], dropped[1] - dropped[0]);
}
