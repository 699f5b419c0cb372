// The base classes in a real platform filter graph: source (CSource) -> dynamic transform
// (CDynamicOutputPin, CPosPassThru) -> copy transform (CTransformFilter) -> sink.
#include <gtest/gtest.h>
#include <streams.h>

#include <vector>

#include "CTestCopyTransform.h"
#include "CTestDynamicTransform.h"
#include "CTestGraph.h"
#include "CTestPushSource.h"
#include "CTestRecordingSink.h"
#include "ComApartment.h"
#include "TestIds.h"
#include "WaitUntil.h"

namespace {

// Holds the four filters in one graph. SetUp adds them unconnected, so a test can replace the
// source's plan first, or connect just the pair it is about.
class FilterGraphTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        *m_source.Receive() = CTestPushSource::Create(NumberedFrames(30));
        *m_sink.Receive() = CTestRecordingSink::Create(MEDIATYPE_Video);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the
        // filters without checking them again.
        ASSERT_TRUE(m_source && m_sink);
        ASSERT_EQ(S_OK, MakeFilter(CTestDynamicTransform::CreateInstance, m_dynamic));
        ASSERT_EQ(S_OK, MakeFilter(CTestCopyTransform::CreateInstance, m_copy));
        ASSERT_HRESULT_SUCCEEDED(m_graph.Add(m_source.Get(), L"Source"));
        ASSERT_HRESULT_SUCCEEDED(m_graph.Add(m_dynamic.Get(), L"Dynamic"));
        ASSERT_HRESULT_SUCCEEDED(m_graph.Add(m_copy.Get(), L"Copy"));
        ASSERT_HRESULT_SUCCEEDED(m_graph.Add(m_sink.Get(), L"Sink"));
    }

    void ConnectAll()
    {
        // Goes from upstream to downstream, because a transform's output offers no type until its
        // input is connected.
        ASSERT_HRESULT_SUCCEEDED(m_graph.ConnectDirect(m_source.Get(), m_dynamic.Get()));
        ASSERT_HRESULT_SUCCEEDED(m_graph.ConnectDirect(m_dynamic.Get(), m_copy.Get()));
        ASSERT_HRESULT_SUCCEEDED(m_graph.ConnectDirect(m_copy.Get(), m_sink.Get()));
    }

    // Checks the sink's samples against the plan from frame 0: frame 2, for example, starts at 2
    // and stops at 3 frame times, and frames 0, 3, 6 and so on are sync points.
    void ExpectFrames(LONG count)
    {
        const std::vector<TestSample> samples = m_sink->Samples();
        EXPECT_EQ(static_cast<size_t>(count), samples.size());
        // Bounded by both counts, so a short delivery fails the size check above without reading
        // past the end.
        for (LONG i = 0; i < count && i < static_cast<LONG>(samples.size()); i++)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(i, FrameNumber(samples[i]));
            EXPECT_EQ(i * TEST_FRAME_TIME, samples[i].start);
            EXPECT_EQ((i + 1) * TEST_FRAME_TIME, samples[i].stop);
            EXPECT_EQ(i % 3 == 0, samples[i].sync);
        }
    }

    // Waits until the sink holds at least n samples.
    bool WaitForSamples(size_t n)
    {
        return WaitUntil([&] { return m_sink->Samples().size() >= n; }, 5000);
    }

    // Declared first, so it is constructed before the COM pointers and the graph below and
    // destroyed after them.
    ComApartment m_com;
    ComPtr<CTestPushSource> m_source;
    ComPtr<CTestDynamicTransform> m_dynamic;
    ComPtr<CTestCopyTransform> m_copy;
    ComPtr<CTestRecordingSink> m_sink;
    CTestGraph m_graph;
};

// The graph takes a completion only while it runs, and a source pushes while the graph pauses: a
// renderer whose stream ended during the pause reports it once the graph runs.
TEST_F(FilterGraphTest, AStreamThatEndedWhilePausedCompletesOnceTheGraphRuns)
{
    ConnectAll();
    ASSERT_HRESULT_SUCCEEDED(m_graph.Pause());
    // The end has to reach the sink before Run; otherwise the test would show just an ordinary
    // completion while running.
    ASSERT_TRUE(WaitUntil([&] { return m_sink->EndOfStreamCount() == 1; }, 10000)) << "the stream never ended";
    ASSERT_HRESULT_SUCCEEDED(m_graph.Run());
    EXPECT_EQ(S_OK, m_graph.WaitForCompletion(10000)) << "the graph never heard of the completion";
    ExpectFrames(30);
}

TEST_F(FilterGraphTest, RunPauseStopAndRunAgainDeliverEveryFrameInOrder)
{
    ConnectAll();
    ASSERT_HRESULT_SUCCEEDED(m_graph.Run());
    EXPECT_EQ(S_OK, m_graph.WaitForCompletion(10000));
    ExpectFrames(30);
    EXPECT_EQ(1, m_sink->EndOfStreamCount());

    ASSERT_HRESULT_SUCCEEDED(m_graph.Pause());
    OAFilterState state = State_Running;
    ASSERT_EQ(S_OK, m_graph.GetState(&state));
    EXPECT_EQ(State_Paused, state);
    ASSERT_HRESULT_SUCCEEDED(m_graph.Stop());
    ASSERT_EQ(S_OK, m_graph.GetState(&state));
    EXPECT_EQ(State_Stopped, state);

    // Stopping keeps the graph's position (it seeks the source there); from the start again,
    // a new streaming thread delivers the whole stream once more.
    ASSERT_HRESULT_SUCCEEDED(m_graph.SeekTo(0));
    // Drops the recorded samples but not the end-of-stream counter, which is why 2 is expected
    // below while the frames are again counted from 0.
    m_sink->ClearSamples();
    EXPECT_EQ(S_OK, m_graph.RunToCompletion(10000));
    ExpectFrames(30);
    EXPECT_EQ(2, m_sink->EndOfStreamCount());
    // One start for each of the two runs from the stopped state; the pause after the first run
    // adds none.
    EXPECT_EQ(2, m_copy->StartCount());
    // Both passes add up: 2 times 30 frames.
    EXPECT_EQ(60, m_dynamic->CopiedCount());
}

TEST_F(FilterGraphTest, TransformRefusingTheTypeFailsTheConnection)
{
    TestStreamPlan plan = NumberedFrames(30);
    ASSERT_EQ(S_OK, MakeTestVideoType(&plan.type, MEDIASUBTYPE_RGB32, 32));
    // The plan has to change before connecting, since the type is agreed on during the connection.
    m_source->SetPlan(plan);
    EXPECT_EQ(VFW_E_NO_ACCEPTABLE_TYPES, m_graph.ConnectDirect(m_source.Get(), m_dynamic.Get()));
    // A refused connection must leave both pins free; the next attempt uses the same source pin
    // again.
    EXPECT_FALSE(m_dynamic->GetPin(0)->IsConnected());
    EXPECT_FALSE(m_source->GetPin(0)->IsConnected());

    // The same refusal through the base transform's input check.
    EXPECT_EQ(VFW_E_NO_ACCEPTABLE_TYPES, m_graph.ConnectDirect(m_source.Get(), m_copy.Get()));
}

TEST_F(FilterGraphTest, TransformOutputOffersNoTypeBeforeItsInputIsConnected)
{
    ComPtr<IEnumMediaTypes> types;
    ASSERT_HRESULT_SUCCEEDED(m_copy->GetPin(1)->EnumMediaTypes(types.Receive()));
    AM_MEDIA_TYPE* pmt = NULL;
    // Starts at a value Next would not give, so the 0 below proves that Next wrote the count even
    // with nothing to hand out.
    ULONG fetched = 7;
    EXPECT_EQ(S_FALSE, types->Next(1, &pmt, &fetched));
    EXPECT_EQ(0u, fetched);
    EXPECT_HRESULT_FAILED(m_graph.ConnectDirect(m_copy.Get(), m_sink.Get()));

    ComPtr<IPin> pin;
    // The whole id has to match: "In" finds the input pin, while "Input", which merely begins with
    // it, finds none.
    ASSERT_EQ(S_OK, m_copy->FindPin(L"In", pin.Receive()));
    EXPECT_EQ(m_copy->GetPin(0), pin.Get());
    IPin* pNone = NULL;
    EXPECT_EQ(VFW_E_NOT_FOUND, m_copy->FindPin(L"Input", &pNone));
    EXPECT_EQ(NULL, pNone);
}

TEST_F(FilterGraphTest, SeekWhileRunningFlushesAndRestartsTheSourceFromThePosition)
{
    // Long enough that the stream does not end around the seek; frame 500 lies well inside it.
    m_source->SetPlan(NumberedFrames(100000, true));
    ConnectAll();
    ASSERT_HRESULT_SUCCEEDED(m_graph.Run());
    ASSERT_TRUE(WaitForSamples(3));

    ASSERT_HRESULT_SUCCEEDED(m_graph.SeekTo(500 * TEST_FRAME_TIME));

    // The position travelled through both transforms' pass-through to the source pin.
    EXPECT_EQ(500 * TEST_FRAME_TIME, m_source->LastSeekPosition());
    EXPECT_GE(m_sink->FlushCount(), 1);

    // Streaming goes on from the new frame after the flush.
    const size_t before = m_sink->Samples().size();
    ASSERT_TRUE(WaitForSamples(before + 3));
    // One copy is examined, because the source goes on delivering while the loop runs.
    const std::vector<TestSample> samples = m_sink->Samples();
    bool sawNewPosition = false;
    // Frames from before the seek may still lead the list, so numbers below 500 are passed over.
    // From 500 on, each sample must be followed by its successor, 500 by 501, which would expose a
    // lost or repeated frame.
    for (size_t i = 0; i < samples.size(); i++)
    {
        if (FrameNumber(samples[i]) >= 500)
        {
            sawNewPosition = true;
            // The newest sample has no successor to compare with yet.
            if (i + 1 < samples.size())
            {
                EXPECT_EQ(FrameNumber(samples[i]) + 1, FrameNumber(samples[i + 1]));
            }
        }
    }
    EXPECT_TRUE(sawNewPosition);
    ASSERT_HRESULT_SUCCEEDED(m_graph.Stop());
}

TEST_F(FilterGraphTest, StopWhileTheStreamingThreadIsBlockedInDeliveryDoesNotDeadlock)
{
    m_source->SetPlan(NumberedFrames(100000));
    ConnectAll();
    // Holds the streaming thread inside the sink's delivery, the situation in which Stop has to
    // get that thread out before it can finish.
    m_sink->SetBlocking(true);
    // A deadlock that depends on timing may not show in a single round; every round also starts
    // the stopped graph anew.
    for (int round = 0; round < 25; round++)
    {
        SCOPED_TRACE(round);
        ASSERT_HRESULT_SUCCEEDED(m_graph.Run());
        // Without this wait, Stop could come before the thread is in delivery, and the round would
        // prove nothing.
        ASSERT_TRUE(m_sink->WaitForBlockedSample(5000));
        ASSERT_HRESULT_SUCCEEDED(m_graph.Stop());
        OAFilterState state = State_Running;
        ASSERT_EQ(S_OK, m_graph.GetState(&state));
        EXPECT_EQ(State_Stopped, state);
    }
}

// A graph object that is nothing but an IFilterGraph.
class CPlainGraph : public IFilterGraph
{
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        // Any other interface, IGraphConfig included, is refused, and that refusal is what the
        // test of JoinFilterGraph needs.
        if (riid == IID_IUnknown || riid == IID_IFilterGraph)
        {
            *ppv = static_cast<IFilterGraph*>(this);
            return S_OK;
        }
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    // Fixed counts: the object lives on the test's stack, so references do not decide its lifetime
    // and Release must not delete it.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    // The interface's methods are pure virtual, so each needs a body for the class to be
    // instantiated.
    STDMETHODIMP AddFilter(IBaseFilter*, LPCWSTR) override { return E_NOTIMPL; }
    STDMETHODIMP RemoveFilter(IBaseFilter*) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFilters(IEnumFilters**) override { return E_NOTIMPL; }
    STDMETHODIMP FindFilterByName(LPCWSTR, IBaseFilter**) override { return E_NOTIMPL; }
    STDMETHODIMP ConnectDirect(IPin*, IPin*, const AM_MEDIA_TYPE*) override { return E_NOTIMPL; }
    STDMETHODIMP Reconnect(IPin*) override { return E_NOTIMPL; }
    STDMETHODIMP Disconnect(IPin*) override { return E_NOTIMPL; }
    STDMETHODIMP SetDefaultSyncSource() override { return E_NOTIMPL; }
};

TEST(DynamicTransformTest, GraphWithoutGraphConfigCannotTakeTheFilter)
{
    ComApartment com;
    ComPtr<CTestDynamicTransform> filter;
    ASSERT_EQ(S_OK, MakeFilter(CTestDynamicTransform::CreateInstance, filter));
    CPlainGraph graph;
    EXPECT_EQ(E_NOINTERFACE, filter->JoinFilterGraph(&graph, L"Dynamic"));
    // The filter must not keep the refused graph: the stack object is destroyed before the filter,
    // which was declared earlier.
    EXPECT_EQ(NULL, filter->GetFilterGraph());

    // The platform's graph answers IGraphConfig and takes it.
    CTestGraph platformGraph;
    EXPECT_HRESULT_SUCCEEDED(platformGraph.Add(filter.Get(), L"Dynamic"));
    EXPECT_NE(nullptr, filter->GetFilterGraph());
}

// Handed to the thread by address, so it must live until the thread has ended. It owns neither the
// pin nor the event.
struct UsingPinArgs
{
    CDynamicOutputPin* pin;
    HANDLE entered;
};

// Enters the pin and leaves it at once. The event is set between the two calls, so while it stays
// unset the thread is still waiting in StartUsingOutputPin, or was refused there; the exit code
// tells which.
DWORD WINAPI UsePinThread(LPVOID pv)
{
    UsingPinArgs* args = static_cast<UsingPinArgs*>(pv);
    const HRESULT hr = args->pin->StartUsingOutputPin();
    if (SUCCEEDED(hr))
    {
        SetEvent(args->entered);
        args->pin->StopUsingOutputPin();
    }
    return static_cast<DWORD>(hr);
}

TEST(DynamicOutputPinTest, BlockHoldsNewUsersUntilUnblockedAndWaitsForCurrentOnes)
{
    ComApartment com;
    ComPtr<CTestDynamicTransform> filter;
    ASSERT_EQ(S_OK, MakeFilter(CTestDynamicTransform::CreateInstance, filter));
    CDynamicOutputPin* pPin = static_cast<CDynamicOutputPin*>(filter->GetPin(1));
    ComPtr<IPinFlowControl> flow;
    ASSERT_EQ(S_OK, pPin->QueryInterface(IID_IPinFlowControl, reinterpret_cast<void**>(flow.Receive())));

    // A user holds the pin: an asynchronous block is pending until the user leaves.
    ASSERT_EQ(S_OK, pPin->StartUsingOutputPin());
    // Manual-reset, so it stays signalled once set, whichever wait sees it first.
    CAMEvent blocked(TRUE);
    EXPECT_EQ(S_FALSE, flow->Block(AM_PIN_FLOW_CONTROL_BLOCK, blocked));
    // The short wait has to time out, as the block may not take effect while the pin is in use.
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(blocked, 50));
    // The last user's leaving completes the pending block and signals the event.
    pPin->StopUsingOutputPin();
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(blocked, 2000));

    // While blocked, a new user waits for the unblock.
    CAMEvent entered(TRUE);
    UsingPinArgs args = {pPin, entered};
    HANDLE thread = CreateThread(NULL, 0, UsePinThread, &args, 0, NULL);
    ASSERT_NE(nullptr, thread);
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(entered, 100));
    // Zero flags lift the block, which lets the waiting thread in.
    EXPECT_EQ(S_OK, flow->Block(0, NULL));
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(entered, 2000));
    // The thread uses args, the event and the pin, so it has to be finished before they go out of
    // scope.
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(thread, 2000));
    // Starts as something other than S_OK, so a failed read of the exit code cannot pass for
    // success.
    DWORD code = 1;
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(static_cast<DWORD>(S_OK), code);
    CloseHandle(thread);
}

} // namespace
