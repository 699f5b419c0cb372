// The capture engine through a real graph: pixels of each source, the cursor, frame times and
// dropped frames, and the reactions to a captured window that closes, is minimised or moves.
#include "TorvexTestSupport.h"

namespace {

// The pattern window: 160 x 120 at (200, 150), top-most.
const int kX = 200, kY = 150, kW = 160, kH = 120;

// The platform's system clock, counting its reads since the sink's latest sample: the streaming
// thread reads the clock as it begins to wait for the next frame's time.
class FrameWaitClock : public IReferenceClock
{
public:
    explicit FrameWaitClock(CTestRecordingSink* pSink) : m_cRef(1), m_pSink(pSink), m_samples(0), m_reads(0)
    {
        CoCreateInstance(CLSID_SystemClock, NULL, CLSCTX_INPROC_SERVER, IID_IReferenceClock,
                         reinterpret_cast<void**>(m_clock.Receive()));
    }
    virtual ~FrameWaitClock() = default;

    bool Valid() const { return static_cast<bool>(m_clock); }
    // Whether the clock was read twice since the sink received its sample number `count`, with
    // no sample after it.
    bool ReadTwiceAfterSample(size_t count)
    {
        CAutoLock lock(&m_lock);
        return m_samples == count && m_pSink->SampleCount() == count && m_reads >= 2;
    }

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid != IID_IUnknown && riid != IID_IReferenceClock)
        {
            *ppv = NULL;
            return E_NOINTERFACE;
        }
        *ppv = static_cast<IReferenceClock*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&m_cRef); }
    STDMETHODIMP_(ULONG) Release() override
    {
        const LONG cRef = InterlockedDecrement(&m_cRef);
        if (cRef == 0)
            delete this;
        return cRef;
    }
    STDMETHODIMP GetTime(REFERENCE_TIME* pTime) override
    {
        const size_t samples = m_pSink->SampleCount();
        {
            CAutoLock lock(&m_lock);
            if (samples != m_samples)
            {
                m_samples = samples;
                m_reads = 0;
            }
            ++m_reads;
        }
        return m_clock->GetTime(pTime);
    }
    STDMETHODIMP AdviseTime(REFERENCE_TIME base, REFERENCE_TIME offset, HEVENT hEvent, DWORD_PTR* pCookie) override
    {
        return m_clock->AdviseTime(base, offset, hEvent, pCookie);
    }
    STDMETHODIMP AdvisePeriodic(REFERENCE_TIME start, REFERENCE_TIME period, HSEMAPHORE hSemaphore,
                                DWORD_PTR* pCookie) override
    {
        return m_clock->AdvisePeriodic(start, period, hSemaphore, pCookie);
    }
    STDMETHODIMP Unadvise(DWORD_PTR cookie) override { return m_clock->Unadvise(cookie); }

private:
    volatile LONG m_cRef;
    CTestRecordingSink* m_pSink;
    ComPtr<IReferenceClock> m_clock;
    CCritSec m_lock;
    size_t m_samples;
    int m_reads;
};

class CaptureTest : public TorvexTest
{
protected:
    void SetUp() override
    {
        SetCursorPos(5, 5);
        TorvexTest::SetUp();
        if (HasFatalFailure())
            return;
        m_graph.reset(new CaptureGraph(m_filter.Get()));
    }

    void TearDown() override
    {
        m_graph.reset();
        TorvexTest::TearDown();
    }

    void SetRegion(LONG l, LONG t, LONG r, LONG b)
    {
        ASSERT_EQ(S_OK, m_torvex->put_EnableRegion(VARIANT_TRUE));
        ASSERT_EQ(S_OK, m_torvex->put_RegionLeft(l));
        ASSERT_EQ(S_OK, m_torvex->put_RegionTop(t));
        ASSERT_EQ(S_OK, m_torvex->put_RegionRight(r));
        ASSERT_EQ(S_OK, m_torvex->put_RegionBottom(b));
    }

    // Connects, runs until `count` samples arrived, stops; the last frame.
    Frame Capture(size_t count = 2)
    {
        EXPECT_HRESULT_SUCCEEDED(m_graph->Connect());
        EXPECT_HRESULT_SUCCEEDED(m_graph->Run());
        EXPECT_TRUE(m_graph->Sink()->WaitForSamples(count, 10000));
        Frame frame = m_graph->LastFrame();
        m_graph->Stop();
        return frame;
    }

    // Checks the four quadrants of the pattern, offset by (dx, dy) inside the frame.
    void ExpectPattern(const Frame& frame, int dx, int dy, int w, int h)
    {
        ASSERT_TRUE(frame.Valid());
        const int xs[] = {w / 4, 3 * w / 4};
        const int ys[] = {h / 4, 3 * h / 4};
        for (int x : xs)
            for (int y : ys)
                EXPECT_EQ(PatternWindow::QuadrantColour(x, y, w, h), frame.Pixel(dx + x, dy + y))
                    << "at " << x << "," << y;
        // Bottom-up rows: the first row of the buffer is the bottom of the picture.
        EXPECT_EQ(PatternWindow::QuadrantColour(0, 0, w, h), frame.Pixel(dx, dy));
        EXPECT_EQ(PatternWindow::QuadrantColour(w - 1, h - 1, w, h), frame.Pixel(dx + w - 1, dy + h - 1));
    }

    // Starts the graph at the frame rate and returns when the streaming thread waits for the
    // time of its third frame: paused, the filter delivers the first frame; run, the second at
    // once (the run goes on where the pause stopped); the third is due a frame time later.
    void RunUntilWaitingForTheThirdFrame(float rate)
    {
        SetRegion(0, 0, 64, 48);
        ASSERT_EQ(S_OK, m_torvex->put_CaptureFrameRate(rate));
        ASSERT_HRESULT_SUCCEEDED(m_graph->Connect());
        ComPtr<FrameWaitClock> clock;
        *clock.Receive() = new FrameWaitClock(m_graph->Sink());
        ASSERT_TRUE(clock->Valid());
        ComPtr<IMediaControl> control;
        ASSERT_HRESULT_SUCCEEDED(
            m_graph->Graph()->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(control.Receive())));
        ComPtr<IMediaFilter> graph;
        ASSERT_HRESULT_SUCCEEDED(control.As(IID_IMediaFilter, graph));
        ASSERT_HRESULT_SUCCEEDED(graph->SetSyncSource(clock.Get()));
        ASSERT_HRESULT_SUCCEEDED(control->Pause());
        ASSERT_TRUE(m_graph->Sink()->WaitForSamples(1, 10000));
        ASSERT_HRESULT_SUCCEEDED(m_graph->Run());
        ASSERT_TRUE(m_graph->Sink()->WaitForSamples(2, 10000));
        ASSERT_TRUE(WaitUntil([&] { return clock->ReadTwiceAfterSample(2); }, 10000));
    }

    ComPtr<IAMDroppedFrames> DroppedFrames()
    {
        ComPtr<IAMDroppedFrames> dropped;
        EXPECT_HRESULT_SUCCEEDED(m_filter.As(IID_IAMDroppedFrames, dropped));
        return dropped;
    }

    std::unique_ptr<CaptureGraph> m_graph;
};

// Pixels of the frame that differ from the pattern inside a box of the frame.
int DifferingPixels(const Frame& frame, int left, int top, int size, int dx, int dy)
{
    int differing = 0;
    for (int y = top; y < top + size; ++y)
        for (int x = left; x < left + size; ++x)
            if (frame.Pixel(x, y) != PatternWindow::QuadrantColour(x - dx, y - dy, kW, kH))
                ++differing;
    return differing;
}

} // namespace

TEST_F(CaptureTest, RegionOfTheDesktopShowsThePatternBottomUp)
{
    PatternWindow window(kX, kY, kW, kH);
    m_torvex->put_ShowCursor(VARIANT_FALSE);
    SetRegion(kX - 10, kY - 10, kX + kW + 10, kY + kH + 10);
    const Frame frame = Capture();
    EXPECT_EQ(kW + 20, frame.Width());
    EXPECT_EQ(kH + 20, frame.Height());
    ExpectPattern(frame, 10, 10, kW, kH);
}

TEST_F(CaptureTest, FullDesktopHoldsTheWindowAtItsPlace)
{
    PatternWindow window(kX, kY, kW, kH);
    m_torvex->put_ShowCursor(VARIANT_FALSE);
    const Frame frame = Capture();
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), frame.Width());
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), frame.Height());
    ExpectPattern(frame, kX, kY, kW, kH);
}

TEST_F(CaptureTest, SelectedWindowAndARegionOfIt)
{
    PatternWindow window(kX, kY, kW, kH);
    m_torvex->put_ShowCursor(VARIANT_FALSE);
    ASSERT_EQ(S_OK, m_torvex->put_SourceWindowHandle(HandleToLong(window.Hwnd())));
    Frame frame = Capture();
    EXPECT_EQ(kW, frame.Width());
    EXPECT_EQ(kH, frame.Height());
    ExpectPattern(frame, 0, 0, kW, kH);

    // The region (70, 50)-(150, 110) of the window: its top-left is red... of the quadrant there.
    m_graph->Sink()->ClearSamples();
    ASSERT_HRESULT_SUCCEEDED(m_graph->Disconnect());
    SetRegion(70, 50, 150, 110);
    frame = Capture();
    ASSERT_EQ(80, frame.Width());
    ASSERT_EQ(60, frame.Height());
    for (int y = 0; y < 60; y += 9)
        for (int x = 0; x < 80; x += 9)
            EXPECT_EQ(PatternWindow::QuadrantColour(70 + x, 50 + y, kW, kH), frame.Pixel(x, y)) << x << "," << y;
}

TEST_F(CaptureTest, ActiveClientLeavesTheFrameOut)
{
    PatternWindow window(kX, kY, kW, kH, WS_POPUP | WS_BORDER);
    SetForegroundWindow(window.Hwnd());
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == window.Hwnd(); }, 5000, true));
    m_torvex->put_ShowCursor(VARIANT_FALSE);
    ASSERT_EQ(S_OK, m_torvex->put_CaptureSource(CAPTURE_ACTIVECLIENT));
    RECT client;
    GetClientRect(window.Hwnd(), &client);
    const Frame frame = Capture();
    ASSERT_EQ(client.right, frame.Width());
    ASSERT_EQ(client.bottom, frame.Height());
    ExpectPattern(frame, 0, 0, client.right, client.bottom);
}

TEST_F(CaptureTest, CursorIsDrawnOnlyWhenAsked)
{
    PatternWindow window(kX, kY, kW, kH);
    SetRegion(kX, kY, kX + kW, kY + kH);
    m_torvex->put_CursorIcon(CURSOR_ARROW);
    SetCursorPos(kX + 20, kY + 20);
    m_torvex->put_ShowCursor(VARIANT_TRUE);
    const Frame with = Capture();
    EXPECT_GT(DifferingPixels(with, 20, 20, 16, 0, 0), 10);

    m_graph->Sink()->ClearSamples();
    m_torvex->put_ShowCursor(VARIANT_FALSE);
    ASSERT_HRESULT_SUCCEEDED(m_graph->Run());
    ASSERT_TRUE(m_graph->Sink()->WaitForSamples(2, 10000));
    const Frame without = m_graph->LastFrame();
    m_graph->Stop();
    EXPECT_EQ(0, DifferingPixels(without, 20, 20, 16, 0, 0));
    SetCursorPos(5, 5);
}

// Sample times and numbers at several rates, on a small region (a full screen grab is slow).
TEST_F(CaptureTest, SampleTimesAndNumbersFollowTheRate)
{
    SetRegion(0, 0, 64, 48);
    const ComPtr<IAMDroppedFrames> dropped = DroppedFrames();
    ASSERT_TRUE(dropped);
    const struct
    {
        float rate;
        REFERENCE_TIME frameTime;
        size_t samples;
    } rates[] = {{5.0f, 2000000, 6}, {15.0f, 666666, 12}, {30.0f, 333333, 16}};
    bool connected = false;
    for (const auto& r : rates)
    {
        SCOPED_TRACE(r.rate);
        m_torvex->ChangeSettings(VARIANT_TRUE);
        m_torvex->put_CaptureFrameRate(r.rate);
        m_torvex->ChangeSettings(VARIANT_FALSE);
        if (!connected)
        {
            ASSERT_HRESULT_SUCCEEDED(m_graph->Connect());
            connected = true;
        }
        m_graph->Sink()->ClearSamples();
        ASSERT_HRESULT_SUCCEEDED(m_graph->Run());
        ASSERT_TRUE(m_graph->Sink()->WaitForSamples(r.samples, 20000));
        // Read while paused: a stop takes the sink down before the source, so a frame made in
        // that moment is counted and then refused. Paused, the streaming thread delivers at most
        // the frame a pause shows and rests; then the counters name exactly the frames the sink
        // has, which is what the wait is for.
        ASSERT_HRESULT_SUCCEEDED(m_graph->Pause());
        std::vector<TestSample> samples;
        long numDropped = -1, delivered = -1;
        const bool settled = WaitUntil(
            [&] {
                samples = m_graph->Sink()->Samples();
                return dropped->GetNumDropped(&numDropped) == S_OK && dropped->GetNumNotDropped(&delivered) == S_OK &&
                       !samples.empty() && samples.back().mediaStart + 1 == numDropped + delivered;
            },
            5000);
        LONGLONG previous = -1;
        for (const TestSample& s : samples)
        {
            EXPECT_GT(s.mediaStart, previous);
            EXPECT_EQ(s.mediaStart + 1, s.mediaStop);
            EXPECT_EQ(s.mediaStart * r.frameTime, s.start);
            EXPECT_EQ(s.start + r.frameTime, s.stop);
            EXPECT_TRUE(s.sync);
            // A gap in the numbers is a dropped frame, and the sample after it says so.
            EXPECT_EQ(s.mediaStart != previous + 1, s.discontinuity);
            previous = s.mediaStart;
        }
        EXPECT_TRUE(settled);
        EXPECT_EQ(previous + 1, numDropped + delivered);
        m_graph->Stop();
    }
}

TEST_F(CaptureTest, SlowDeliveryMovesTheDroppedFrameCounters)
{
    SetRegion(0, 0, 64, 48);
    m_torvex->put_CaptureFrameRate(15.0f);
    ASSERT_HRESULT_SUCCEEDED(m_graph->Connect());
    m_graph->Sink()->SetReceiveDelay(200); // three frame times per sample
    ASSERT_HRESULT_SUCCEEDED(m_graph->Run());
    ASSERT_TRUE(m_graph->Sink()->WaitForSamples(6, 20000));
    const ComPtr<IAMDroppedFrames> droppedFrames = DroppedFrames();
    ASSERT_TRUE(droppedFrames);
    long dropped = 0;
    ASSERT_EQ(S_OK, droppedFrames->GetNumDropped(&dropped));
    EXPECT_GE(dropped, 5);
    std::vector<long> list(static_cast<size_t>(dropped) + 1);
    long copied = 0;
    EXPECT_EQ(E_INVALIDARG, droppedFrames->GetDroppedInfo(4 * (dropped + 1), list.data(), &copied));
    m_graph->Stop();
    ASSERT_EQ(S_OK, droppedFrames->GetNumDropped(&dropped));
    // The stream's end freed the list: the count remains, with nothing to copy.
    list.assign(static_cast<size_t>(dropped) + 1, -1);
    EXPECT_EQ(S_OK, droppedFrames->GetDroppedInfo(4 * dropped, list.data(), &copied));
    EXPECT_EQ(0, copied);
    const std::vector<TestSample> samples = m_graph->Sink()->Samples();
    bool anyDiscontinuity = false;
    for (const TestSample& s : samples)
        anyDiscontinuity = anyDiscontinuity || s.discontinuity;
    EXPECT_TRUE(anyDiscontinuity);
}

// --- source window reactions ------------------------------------------------------------------

class TrackingTest : public CaptureTest
{
protected:
    void SetUp() override
    {
        CaptureTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(S_OK, m_torvex->SetCallbackObject(&m_callback, NULL));
        m_torvex->put_ShowCursor(VARIANT_FALSE);
        m_torvex->put_CaptureFrameRate(15.0f);
    }

    void TearDown() override
    {
        CaptureTest::TearDown();
        EXPECT_EQ(1, m_callback.References());
    }

    int Count(NotifyCallbackConstants code) { return m_callback.NotificationCount(code); }

    RecordingCallback m_callback;
};

TEST_F(TrackingTest, ClosingTheWindowIsReportedOnceAndFillsWithTheColour)
{
    PatternWindow window(kX, kY, kW, kH);
    ASSERT_EQ(S_OK, m_torvex->put_SourceWindowHandle(HandleToLong(window.Hwnd())));
    m_torvex->put_OnSourceClose(CLOSE_FILL_COLOR);
    m_torvex->put_FillColor(RGB(255, 0, 255));
    ASSERT_HRESULT_SUCCEEDED(m_graph->Connect());
    ASSERT_HRESULT_SUCCEEDED(m_graph->Run());
    ASSERT_TRUE(m_graph->Sink()->WaitForSamples(2, 10000));
    window.Destroy();
    ASSERT_TRUE(m_callback.WaitForNotification(NOTIFY_CLOSE, 5000));
    m_graph->Sink()->ClearSamples();
    ASSERT_TRUE(m_graph->Sink()->WaitForSamples(3, 10000));
    const Frame frame = m_graph->LastFrame();
    m_graph->Stop();
    ASSERT_TRUE(frame.Valid());
    EXPECT_EQ(RGB(255, 0, 255), frame.Pixel(0, 0));
    EXPECT_EQ(RGB(255, 0, 255), frame.Pixel(kW / 2, kH / 2));
    EXPECT_EQ(1, Count(NOTIFY_CLOSE));
}

TEST_F(TrackingTest, ClosingTheWindowWithStopEndsTheStream)
{
    PatternWindow window(kX, kY, kW, kH);
    ASSERT_EQ(S_OK, m_torvex->put_SourceWindowHandle(HandleToLong(window.Hwnd())));
    m_torvex->put_OnSourceClose(CLOSE_STOP_CAPTURING);
    ASSERT_HRESULT_SUCCEEDED(m_graph->Connect());
    ASSERT_HRESULT_SUCCEEDED(m_graph->Run());
    ASSERT_TRUE(m_graph->Sink()->WaitForSamples(2, 10000));
    window.Destroy();
    ASSERT_TRUE(m_callback.WaitForNotification(NOTIFY_CLOSE, 5000));
    WaitUntil([&] { return m_graph->Sink()->EndOfStreamCount() != 0; }, 5000, true);
    EXPECT_EQ(1, m_graph->Sink()->EndOfStreamCount());
    m_graph->Stop();
}

TEST_F(TrackingTest, MinimisingTheWindowIsReported)
{
    PatternWindow window(kX, kY, kW, kH, WS_POPUP | WS_MINIMIZEBOX);
    ASSERT_EQ(S_OK, m_torvex->put_SourceWindowHandle(HandleToLong(window.Hwnd())));
    ASSERT_HRESULT_SUCCEEDED(m_graph->Connect());
    ASSERT_HRESULT_SUCCEEDED(m_graph->Run());
    ASSERT_TRUE(m_graph->Sink()->WaitForSamples(2, 10000));
    ShowWindow(window.Hwnd(), SW_MINIMIZE);
    ASSERT_TRUE(m_callback.WaitForNotification(NOTIFY_MINIMIZE, 5000));
    // Frames go on from the last position: a few more loop passes would report it again.
    const size_t reported = m_graph->Sink()->SampleCount();
    ASSERT_TRUE(WaitUntil([&] { return m_graph->Sink()->SampleCount() >= reported + 4; }, 10000, true));
    m_graph->Stop();
    EXPECT_EQ(1, Count(NOTIFY_MINIMIZE));
    EXPECT_EQ(0, Count(NOTIFY_CLOSE));
}

TEST_F(TrackingTest, TrackingFollowsAMovedWindow)
{
    PatternWindow window(kX, kY, kW, kH);
    ASSERT_EQ(S_OK, m_torvex->put_SourceWindowHandle(HandleToLong(window.Hwnd())));
    m_torvex->put_TrackWindow(VARIANT_TRUE);
    ASSERT_HRESULT_SUCCEEDED(m_graph->Connect());
    ASSERT_HRESULT_SUCCEEDED(m_graph->Run());
    ASSERT_TRUE(m_graph->Sink()->WaitForSamples(2, 10000));
    ASSERT_TRUE(window.SetPos(kX + 50, kY + 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    m_graph->Sink()->ClearSamples();
    ASSERT_TRUE(m_graph->Sink()->WaitForSamples(3, 10000));
    const Frame frame = m_graph->LastFrame();
    m_graph->Stop();
    ExpectPattern(frame, 0, 0, kW, kH);
    // A move is no change of area.
    EXPECT_EQ(0, Count(NOTIFY_AREACHANGE));
}

TEST_F(TrackingTest, WithoutTrackingTheCapturedAreaStays)
{
    PatternWindow window(kX, kY, kW, kH);
    ASSERT_EQ(S_OK, m_torvex->put_SourceWindowHandle(HandleToLong(window.Hwnd())));
    ASSERT_HRESULT_SUCCEEDED(m_graph->Connect());
    ASSERT_HRESULT_SUCCEEDED(m_graph->Run());
    ASSERT_TRUE(m_graph->Sink()->WaitForSamples(2, 10000));
    ASSERT_TRUE(window.SetPos(kX + 100, kY, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    m_graph->Sink()->ClearSamples();
    ASSERT_TRUE(m_graph->Sink()->WaitForSamples(3, 10000));
    const Frame frame = m_graph->LastFrame();
    m_graph->Stop();
    ASSERT_TRUE(frame.Valid());
    // The window's old left half is now desktop; its right quadrants moved there from 100 to the right.
    EXPECT_NE(RGB(255, 0, 0), frame.Pixel(10, 10));
}

// Asking for the format while frames stream rebuilds the frame bitmap for the settings of the
// moment; the frames still fit the connected samples.
TEST_F(CaptureTest, FormatQueryWhileStreamingStaysWithinTheSamples)
{
    SetRegion(0, 0, 60, 40);
    m_torvex->put_CaptureFrameRate(30.0f);
    ASSERT_HRESULT_SUCCEEDED(m_graph->Connect());
    ASSERT_HRESULT_SUCCEEDED(m_graph->Run());
    ASSERT_TRUE(m_graph->Sink()->WaitForSamples(2, 10000));
    const size_t connectedSize = m_graph->Sink()->LastSample().data.size();
    // A larger region, not yet applied (no ChangeSettings), then a format query.
    m_torvex->put_RegionRight(640);
    m_torvex->put_RegionBottom(480);
    ComPtr<IAMStreamConfig> config;
    ASSERT_HRESULT_SUCCEEDED(CapturePin(m_filter.Get()).As(IID_IAMStreamConfig, config));
    AM_MEDIA_TYPE* pmt = NULL;
    ASSERT_EQ(S_OK, config->GetFormat(&pmt));
    EXPECT_EQ(640, reinterpret_cast<VIDEOINFOHEADER*>(pmt->pbFormat)->bmiHeader.biWidth);
    DeleteMediaType(pmt);
    m_graph->Sink()->ClearSamples();
    ASSERT_TRUE(m_graph->Sink()->WaitForSamples(5, 10000));
    EXPECT_EQ(connectedSize, m_graph->Sink()->LastSample().data.size());
    m_graph->Stop();
}

TEST_F(TrackingTest, ANarrowedWindowKeepsTheAreaAndFillsTheUncoveredStrip)
{
    PatternWindow window(kX, kY, kW, kH);
    ASSERT_EQ(S_OK, m_torvex->put_SourceWindowHandle(HandleToLong(window.Hwnd())));
    m_torvex->put_TrackWindow(VARIANT_TRUE);
    m_torvex->put_OnSourceAreaChange(AREACHANGE_FILL_UNCOVERED_AREA);
    m_torvex->put_FillColor(RGB(255, 0, 255));
    ASSERT_HRESULT_SUCCEEDED(m_graph->Connect());
    ASSERT_HRESULT_SUCCEEDED(m_graph->Run());
    ASSERT_TRUE(m_graph->Sink()->WaitForSamples(2, 10000));
    ASSERT_TRUE(window.SetPos(0, 0, kW - 40, kH, SWP_NOMOVE | SWP_NOZORDER));
    ASSERT_TRUE(m_callback.WaitForNotification(NOTIFY_AREACHANGE, 5000));
    m_graph->Sink()->ClearSamples();
    ASSERT_TRUE(m_graph->Sink()->WaitForSamples(3, 10000));
    const Frame frame = m_graph->LastFrame();
    m_graph->Stop();
    ASSERT_EQ(kW, frame.Width());
    for (int y = 5; y < kH; y += 20)
    {
        EXPECT_EQ(RGB(255, 0, 255), frame.Pixel(kW - 35, y));
        EXPECT_EQ(RGB(255, 0, 255), frame.Pixel(kW - 1, y));
        EXPECT_EQ(PatternWindow::QuadrantColour(10, y, kW - 40, kH), frame.Pixel(10, y));
    }
    EXPECT_EQ(1, Count(NOTIFY_AREACHANGE));
}

// Paused, the filter delivers its first frame and holds the rest; run, it goes on with the next
// frame number and time, the pause leaving no gap.
TEST_F(CaptureTest, PauseDeliversOneFrameAndRunContinuesWithoutAGap)
{
    SetRegion(0, 0, 64, 48);
    m_torvex->put_CaptureFrameRate(15.0f);
    ASSERT_HRESULT_SUCCEEDED(m_graph->Connect());
    ComPtr<IMediaControl> control;
    ASSERT_HRESULT_SUCCEEDED(
        m_graph->Graph()->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(control.Receive())));
    ASSERT_HRESULT_SUCCEEDED(control->Pause());
    ASSERT_TRUE(m_graph->Sink()->WaitForSamples(1, 5000));
    // Ten frame times paused: a frame not held back would have arrived.
    PumpMessagesFor(700);
    EXPECT_EQ(1u, m_graph->Sink()->SampleCount());
    ASSERT_HRESULT_SUCCEEDED(m_graph->Run());
    ASSERT_TRUE(m_graph->Sink()->WaitForSamples(4, 10000));
    m_graph->Stop();
    const std::vector<TestSample> samples = m_graph->Sink()->Samples();
    EXPECT_EQ(0, samples[0].mediaStart);
    EXPECT_EQ(1, samples[1].mediaStart);
    EXPECT_FALSE(samples[1].discontinuity);
    EXPECT_EQ(samples[0].stop, samples[1].start);
}

// At the lowest rate a frame waits ten seconds for its time. Stopping the graph ends that wait:
// the stop returns well before the frame would be due.
TEST_F(CaptureTest, StopDuringASlowFrameWaitReturnsPromptly)
{
    RunUntilWaitingForTheThirdFrame(0.1f);
    const DWORD start = GetTickCount();
    EXPECT_HRESULT_SUCCEEDED(m_graph->Stop());
    EXPECT_LT(GetTickCount() - start, 3000u);
    EXPECT_EQ(2u, m_graph->Sink()->SampleCount());
}

// A setter called while a slow frame waits for its time returns at once; a change of settings
// reconnects the pin at once, and the next frame is made with the new settings.
TEST_F(CaptureTest, SettingsChangedDuringASlowFrameWaitApplyAtOnce)
{
    RunUntilWaitingForTheThirdFrame(0.1f);
    m_graph->Sink()->ClearSamples();
    const DWORD start = GetTickCount();
    EXPECT_EQ(S_OK, m_torvex->put_ShowCursor(VARIANT_FALSE));
    EXPECT_LT(GetTickCount() - start, 3000u);

    EXPECT_EQ(S_OK, m_torvex->ChangeSettings(VARIANT_TRUE));
    EXPECT_EQ(S_OK, m_torvex->put_CaptureFrameRate(30.0f));
    EXPECT_EQ(S_OK, m_torvex->put_RegionRight(96));
    EXPECT_EQ(S_OK, m_torvex->ChangeSettings(VARIANT_FALSE));
    EXPECT_LT(GetTickCount() - start, 3000u);

    ASSERT_TRUE(m_graph->Sink()->WaitForSamples(2, 10000));
    const BITMAPINFOHEADER bih = m_graph->Sink()->ConnectedHeader();
    EXPECT_EQ(96, bih.biWidth);
    EXPECT_EQ(48, bih.biHeight);
    for (const TestSample& s : m_graph->Sink()->Samples())
    {
        EXPECT_EQ(333333, s.stop - s.start);
        EXPECT_EQ(bih.biSizeImage, s.data.size());
    }
}
