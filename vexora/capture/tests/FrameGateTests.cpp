// The frame gate between the capture device and the recording, in a graph of the test's own: a
// live source whose frames carry the number of their taking, the gate, and a sink keeping what
// passes. A manual capture's frame is the screen at the moment it was asked for or later, never
// a frame the device took before and was still handing down.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>

#include "CFrameGate.h"
#include "CTestGraph.h"
#include "CTestPushSource.h"
#include "CTestRecordingSink.h"
#include "ComApartment.h"
#include "ComPtr.h"
#include "TestMediaTypes.h"
#include "WaitUntil.h"

namespace {

// Fifty frames a second of 8 x 8 pixels.
const REFERENCE_TIME kFrameTime = 200000;
const long kSide = 8;
// Far beyond what a loaded machine takes: each wait ends when what it waits for happens.
const DWORD kWaitMs = 20000;

// The source's frames as its streaming thread takes them: each frame's bytes start with its
// number, and the number of the last frame taken is kept. Asked to, it holds the next frame it
// takes, before the source hands it down, until it is released.
class FrameTaker
{
public:
    FrameTaker() : m_taken(-1), m_holdNext(false), m_heldFrame(-1)
    {
        m_held = CreateEventW(NULL, TRUE, FALSE, NULL);
        m_release = CreateEventW(NULL, TRUE, FALSE, NULL);
    }
    ~FrameTaker()
    {
        CloseHandle(m_release);
        CloseHandle(m_held);
    }
    FrameTaker(const FrameTaker&) = delete;
    FrameTaker& operator=(const FrameTaker&) = delete;

    long Take(int n, BYTE* data, long capacity)
    {
        const long length = kSide * kSide * 3;
        if (capacity < length)
        {
            return 0;
        }
        std::memset(data, 0x40, length);
        std::memcpy(data, &n, sizeof n);
        m_taken = n;
        if (m_holdNext.exchange(false))
        {
            m_heldFrame = n;
            SetEvent(m_held);
            WaitForSingleObject(m_release, kWaitMs);
        }
        return length;
    }
    int Taken() const { return m_taken; }
    // Holds the next frame taken; true once one is held, its number in HeldFrame.
    bool HoldNext()
    {
        m_holdNext = true;
        return WaitForSingleObject(m_held, kWaitMs) == WAIT_OBJECT_0;
    }
    int HeldFrame() const { return m_heldFrame; }
    void Release() { SetEvent(m_release); }

private:
    std::atomic<int> m_taken;
    std::atomic<bool> m_holdNext;
    std::atomic<int> m_heldFrame;
    HANDLE m_held;
    HANDLE m_release;
};

// Lets a held frame go when the case ends, so the graph can stop whatever check failed.
class ReleaseOnExit
{
public:
    explicit ReleaseOnExit(FrameTaker& taker) : m_taker(taker) {}
    ~ReleaseOnExit() { m_taker.Release(); }
    ReleaseOnExit(const ReleaseOnExit&) = delete;
    ReleaseOnExit& operator=(const ReleaseOnExit&) = delete;

private:
    FrameTaker& m_taker;
};

int FrameNumber(const TestSample& sample)
{
    int n = -1;
    if (sample.data.size() >= sizeof n)
    {
        std::memcpy(&n, sample.data.data(), sizeof n);
    }
    return n;
}

// A live source of numbered frames, one every frame time for as long as a case runs.
TestStreamPlan NumberedFrames(const std::shared_ptr<FrameTaker>& taker)
{
    TestStreamPlan plan;
    EXPECT_HRESULT_SUCCEEDED(MakeVideoType(&plan.type, MEDIASUBTYPE_RGB24, 24, BI_RGB, kSide, kSide, kFrameTime));
    plan.samples = 1 << 20;
    plan.bufferSize = kSide * kSide * 3;
    plan.fill = [taker](int n, BYTE* data, long capacity) { return taker->Take(n, data, capacity); };
    plan.start = [](int n) { return n * kFrameTime; };
    plan.stop = [](int n) { return (n + 1) * kFrameTime; };
    plan.realTime = true;
    return plan;
}

struct ManualCase
{
    const char* name;
    // A frame is taken before the requests and handed down after them.
    bool frameOnItsWay;
    int requests;
};

const ManualCase kManualCases[] = {
    {"a frame on its way when the frame is asked for", true, 1},
    {"three requests while a frame is on its way", true, 3},
    {"no frame on its way", false, 2},
};

} // namespace

TEST(FrameGateTest, ManualPassesOneFrameTakenAfterEachRequest)
{
    for (const ManualCase& c : kManualCases)
    {
        SCOPED_TRACE(c.name);
        ComApartment com(COINIT_MULTITHREADED);
        const std::shared_ptr<FrameTaker> taker = std::make_shared<FrameTaker>();
        CTestGraph graph;
        ComPtr<IBaseFilter> source;
        ASSERT_HRESULT_SUCCEEDED(CTestPushSource::Create(NumberedFrames(taker), source.Receive()));
        HRESULT hr = S_OK;
        CFrameGate* pGate = new CFrameGate(&hr);
        ComPtr<IBaseFilter> gate;
        ASSERT_HRESULT_SUCCEEDED(
            pGate->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(gate.Receive())));
        ASSERT_HRESULT_SUCCEEDED(hr);
        pGate->SetPolicy(GatePolicy::Manual, 0);
        ComPtr<CTestRecordingSink> sink;
        *sink.Receive() = CTestRecordingSink::Create(MEDIATYPE_Video, MEDIASUBTYPE_RGB24);
        ASSERT_TRUE(sink);
        ASSERT_HRESULT_SUCCEEDED(graph.Add(source.Get(), L"Source"));
        ASSERT_HRESULT_SUCCEEDED(graph.Add(gate.Get(), L"Gate"));
        ASSERT_HRESULT_SUCCEEDED(graph.Add(sink->Filter(), L"Sink"));
        ASSERT_HRESULT_SUCCEEDED(graph.ConnectDirect(source.Get(), gate.Get()));
        ASSERT_HRESULT_SUCCEEDED(graph.ConnectDirect(gate.Get(), sink->Filter()));
        const ReleaseOnExit release(*taker);
        ASSERT_HRESULT_SUCCEEDED(graph.Run());

        // Unasked, nothing passes.
        const int runFrom = taker->Taken();
        ASSERT_TRUE(WaitUntil([&] { return taker->Taken() >= runFrom + 3; }, kWaitMs));
        EXPECT_EQ(sink->SampleCount(), 0u);

        // Every frame up to `before` was taken before the requests.
        int before = -1;
        if (c.frameOnItsWay)
        {
            ASSERT_TRUE(taker->HoldNext());
            before = taker->HeldFrame();
        }
        else
        {
            before = taker->Taken();
        }
        for (int r = 0; r < c.requests; ++r)
        {
            pGate->RequestFrame();
        }
        taker->Release();
        ASSERT_TRUE(sink->WaitForSamples(static_cast<size_t>(c.requests), kWaitMs)) << "the frames asked for";
        // The source goes on taking frames; no more pass.
        const int last = FrameNumber(sink->LastSample());
        ASSERT_TRUE(WaitUntil([&] { return taker->Taken() >= last + 5; }, kWaitMs));
        ASSERT_HRESULT_SUCCEEDED(graph.Stop());

        const std::vector<TestSample> samples = sink->Samples();
        ASSERT_EQ(samples.size(), static_cast<size_t>(c.requests));
        for (size_t i = 0; i < samples.size(); ++i)
        {
            EXPECT_GT(FrameNumber(samples[i]), before)
                << "frame " << i << " was taken before it was asked for (the requests came after frame " << before
                << " was taken)";
            if (i > 0)
            {
                EXPECT_GT(FrameNumber(samples[i]), FrameNumber(samples[i - 1]));
            }
            // Stamped one after another from the start.
            EXPECT_EQ(samples[i].start, static_cast<REFERENCE_TIME>(i) * kFrameTime);
            EXPECT_EQ(samples[i].stop, static_cast<REFERENCE_TIME>(i + 1) * kFrameTime);
        }
        EXPECT_EQ(pGate->CapturedCount(), c.requests);
    }
}
