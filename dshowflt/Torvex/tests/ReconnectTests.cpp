// A change of format while the pin is connected: the graph is rebuilt with the new size and a
// refusal is reported to the user. Below the filter, KChangeMT on graphs of test filters: when
// the graph runs again, and what it does with more connections than its table holds.
#include "ReconnectGraph.h"

#include "CTestGraph.h"
#include "CTestJunction.h"
#include "CTestPushSource.h"
#include "CTestRecordingSink.h"
#include "ReconnectDownstream.h"
#include "TestMediaTypes.h"
#include "TestStreamPlan.h"
#include "TorvexTestSupport.h"

namespace {

class ReconnectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetStoredSettings();
        ASSERT_HRESULT_SUCCEEDED(CreateTorvex(&m_pFilter));
        ASSERT_HRESULT_SUCCEEDED(m_pFilter->QueryInterface(IID_ITorvex, reinterpret_cast<void**>(&m_pTorvex)));
        m_pTorvex->put_ShowCursor(VARIANT_FALSE);
        m_pTorvex->put_CaptureFrameRate(15.0f);
        m_pTorvex->put_EnableRegion(VARIANT_TRUE);
        m_pTorvex->put_RegionRight(64);
        m_pTorvex->put_RegionBottom(48);
        m_pGraph = new CaptureGraph(m_pFilter);
        ASSERT_HRESULT_SUCCEEDED(m_pGraph->Connect());
    }

    void TearDown() override
    {
        delete m_pGraph;
        m_pTorvex->Release();
        m_pFilter->Release();
        ResetStoredSettings();
    }

    void ChangeRegionTo(LONG right, LONG bottom)
    {
        m_pTorvex->ChangeSettings(VARIANT_TRUE);
        m_pTorvex->put_RegionRight(right);
        m_pTorvex->put_RegionBottom(bottom);
        m_pTorvex->ChangeSettings(VARIANT_FALSE);
    }

    ComApartment m_com{COINIT_APARTMENTTHREADED};
    IBaseFilter* m_pFilter = NULL;
    ITorvex* m_pTorvex = NULL;
    CaptureGraph* m_pGraph = NULL;
};

} // namespace

TEST_F(ReconnectTest, ChangingTheRegionWhileRunningReconnectsWithTheNewSize)
{
    ASSERT_HRESULT_SUCCEEDED(m_pGraph->Run());
    ASSERT_TRUE(m_pGraph->Sink()->WaitForSamples(2, 10000));
    MessageBoxWatcher boxes;
    ChangeRegionTo(100, 80);
    const BITMAPINFOHEADER bih = m_pGraph->Sink()->ConnectedHeader();
    EXPECT_EQ(100, bih.biWidth);
    EXPECT_EQ(80, bih.biHeight);
    m_pGraph->Sink()->ClearSamples();
    ASSERT_TRUE(m_pGraph->Sink()->WaitForSamples(2, 10000));
    const Frame frame = m_pGraph->LastFrame();
    EXPECT_TRUE(frame.Valid());
    FILTER_STATE state = State_Stopped;
    m_pFilter->GetState(1000, &state);
    EXPECT_EQ(State_Running, state);
    m_pGraph->Stop();
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(ReconnectTest, ARefusedChangeIsReportedAndLeavesThePinUnconnected)
{
    m_pGraph->Sink()->AcceptOnlyWidth(64);
    ASSERT_HRESULT_SUCCEEDED(m_pGraph->Run());
    ASSERT_TRUE(m_pGraph->Sink()->WaitForSamples(2, 10000));
    MessageBoxWatcher boxes;
    // The box is modal on this thread: once the change has returned, every box it showed has
    // been seen and closed, and no other can come from it.
    ChangeRegionTo(100, 80);
    const std::vector<std::string> seen = boxes.Seen();
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ("Fail|The down stream filter refused the change.\rYou can try changing the display mode to 24 or 32-bit",
              seen[0]);
    VARIANT_BOOL connected = VARIANT_TRUE;
    EXPECT_EQ(S_OK, m_pTorvex->get_ConnectionStatus(&connected));
    EXPECT_EQ(VARIANT_FALSE, connected);
}

// Batches nest: an end inside an outer batch applies nothing, the outer end applies the whole
// change with one reconnection and frames flow again; an end with no batch open applies at once.
TEST_F(ReconnectTest, NestedBatchesReconnectOnceAtTheOuterEnd)
{
    ASSERT_HRESULT_SUCCEEDED(m_pGraph->Run());
    ASSERT_TRUE(m_pGraph->Sink()->WaitForSamples(2, 10000));
    MessageBoxWatcher boxes;
    CTestRecordingSink& sink = *m_pGraph->Sink();
    const LONG connections = sink.ConnectionCount();
    EXPECT_EQ(S_OK, m_pTorvex->ChangeSettings(VARIANT_TRUE));
    ChangeRegionTo(100, 80);
    ChangeRegionTo(120, 90);
    EXPECT_EQ(connections, sink.ConnectionCount()) << "an inner end reconnected";
    EXPECT_EQ(64, sink.ConnectedHeader().biWidth);
    EXPECT_EQ(S_OK, m_pTorvex->ChangeSettings(VARIANT_FALSE));
    EXPECT_EQ(connections + 1, sink.ConnectionCount());
    EXPECT_EQ(120, sink.ConnectedHeader().biWidth);
    EXPECT_EQ(90, sink.ConnectedHeader().biHeight);
    sink.ClearSamples();
    EXPECT_TRUE(sink.WaitForSamples(2, 10000)) << "frames stay held after the outer end";

    m_pTorvex->put_RegionRight(140);
    EXPECT_EQ(S_OK, m_pTorvex->ChangeSettings(VARIANT_FALSE));
    EXPECT_EQ(connections + 2, sink.ConnectionCount());
    EXPECT_EQ(140, sink.ConnectedHeader().biWidth);
    m_pGraph->Stop();
    EXPECT_TRUE(boxes.Seen().empty());
}

namespace {

CMediaType SmallVideo(const GUID& subtype)
{
    CMediaType mt;
    MakeVideoType(&mt, subtype, 24, BI_RGB, 4, 4, 400000);
    return mt;
}

TestStreamPlan FramesOf(const CMediaType& type)
{
    TestSample frame;
    frame.data.assign(type.GetSampleSize(), 0x3C);
    return PlanOfSamples(type, std::vector<TestSample>(4, frame), 400000);
}

// A platform graph of a test source and test filters, with the source's output pin.
struct TestFilterGraph
{
    explicit TestFilterGraph(const CMediaType& type)
    {
        *source.Receive() = CTestPushSource::Create(FramesOf(type));
        graph.Graph()->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(control.Receive()));
    }

    OAFilterState State() const
    {
        OAFilterState state = State_Running;
        control->GetState(2000, &state);
        return state;
    }

    HRESULT Enter(OAFilterState state)
    {
        if (state == State_Running)
            return graph.Run();
        return state == State_Paused ? graph.Pause() : graph.Stop();
    }

    CBasePin* SourcePin() const { return source->GetPin(0); }

    CTestGraph graph;
    ComPtr<IMediaControl> control;
    ComPtr<CTestPushSource> source;
};

} // namespace

TEST(KChangeMTTest, RunsTheGraphAgainWhenAskedOrWhenItRanUnlessTheChangeIsRefused)
{
    struct Case
    {
        OAFilterState before;
        BOOL restart;
        bool refused;
        HRESULT result;
        OAFilterState after;
    };
    const Case cases[] = {
        {State_Running, FALSE, false, S_OK, State_Running},
        {State_Paused, FALSE, false, S_OK, State_Stopped},
        {State_Paused, TRUE, false, S_OK, State_Running},
        {State_Stopped, FALSE, false, S_OK, State_Stopped},
        {State_Stopped, TRUE, false, S_OK, State_Running},
        {State_Running, TRUE, true, VFW_E_TYPE_NOT_ACCEPTED, State_Stopped},
    };
    ComApartment com;
    const CMediaType rgb24 = SmallVideo(MEDIASUBTYPE_RGB24);
    // {7E0A1C52-3B64-4F1D-9C2E-8A5B6D4F3E21}: a subtype that nothing converts.
    const GUID unknownSubtype = {0x7e0a1c52, 0x3b64, 0x4f1d, {0x9c, 0x2e, 0x8a, 0x5b, 0x6d, 0x4f, 0x3e, 0x21}};
    const CMediaType refusedType = SmallVideo(unknownSubtype);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "from state " << c.before << ", restart " << c.restart);
        // source -> sink taking RGB24 only
        TestFilterGraph g(rgb24);
        ComPtr<CTestRecordingSink> sink;
        *sink.Receive() = CTestRecordingSink::Create(MEDIATYPE_Video, MEDIASUBTYPE_RGB24);
        ASSERT_TRUE(g.source && sink);
        ASSERT_HRESULT_SUCCEEDED(g.graph.Add(g.source.Get(), L"Source"));
        ASSERT_HRESULT_SUCCEEDED(g.graph.Add(sink->Filter(), L"Sink"));
        ASSERT_HRESULT_SUCCEEDED(g.graph.ConnectDirect(g.source.Get(), sink->Filter()));
        const CMediaType& type = c.refused ? refusedType : rgb24;
        g.source->SetPlan(FramesOf(type));
        ASSERT_HRESULT_SUCCEEDED(g.Enter(c.before));
        ASSERT_EQ(c.before, g.State());

        EXPECT_EQ(c.result, KChangeMT(g.graph.Graph(), g.SourcePin(), &type, c.restart));
        EXPECT_EQ(c.after, g.State());
        EXPECT_EQ(!c.refused, g.SourcePin()->IsConnected() != FALSE);
    }
}

// More connections than the table holds: the change reconnects the first KMAX_CONNECTIONS found
// and leaves the others as they are, where ReconnectDownstream refuses the whole change.
TEST(KChangeMTTest, ConnectionsPastTheTableAreLeftAsTheyAre)
{
    static_assert(KMAX_CONNECTIONS == 16384, "the change handles 16384 connections");
    ComApartment com;
    const CMediaType rgb24 = SmallVideo(MEDIASUBTYPE_RGB24);
    // source -> split with KMAX_CONNECTIONS + 1 outputs -> a junction taking them all: the
    // source's connection and KMAX_CONNECTIONS + 1 more.
    const int outputs = KMAX_CONNECTIONS + 1;
    TestFilterGraph g(rgb24);
    ComPtr<CTestJunction> split;
    *split.Receive() = CTestJunction::Create(1, outputs);
    ComPtr<CTestJunction> gather;
    *gather.Receive() = CTestJunction::Create(outputs, 0);
    ASSERT_TRUE(g.source && split && gather);
    ASSERT_HRESULT_SUCCEEDED(g.graph.Add(g.source.Get(), L"Source"));
    ASSERT_HRESULT_SUCCEEDED(g.graph.Add(split->Filter(), L"Split"));
    ASSERT_HRESULT_SUCCEEDED(g.graph.Add(gather->Filter(), L"Gather"));
    ASSERT_HRESULT_SUCCEEDED(g.graph.ConnectDirect(g.source.Get(), split->Filter()));
    // Made pin to pin: through the platform's graph each connection of a graph this wide takes
    // twice as long. The reconnection under test goes through the graph.
    for (int i = 0; i < outputs; i++)
        ASSERT_HRESULT_SUCCEEDED(split->GetPin(1 + i)->Connect(gather->GetPin(i), NULL)) << i;

    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_BUFFER_OVERFLOW), ReconnectDownstream(g.graph.Graph(), g.SourcePin(), &rgb24));
    EXPECT_EQ(0, split->DisconnectCalls(0));
    EXPECT_EQ(0, gather->DisconnectCalls(outputs - 1));

    split->ResetCounts();
    gather->ResetCounts();
    EXPECT_EQ(S_OK, KChangeMT(g.graph.Graph(), g.SourcePin(), &rgb24, FALSE));
    // The source's connection and the split's first KMAX_CONNECTIONS - 1 ones were reconnected.
    EXPECT_EQ(1, split->DisconnectCalls(0));
    EXPECT_EQ(1, split->ConnectCalls(0));
    // Each connection of the split is reconnected whole (its two pins once) or left alone.
    int reconnectedFirst = 0;
    int leftAfter = 0;
    int connected = 0;
    for (int i = 0; i < outputs; i++)
    {
        const LONG calls[] = {split->DisconnectCalls(1 + i), split->ConnectCalls(1 + i), gather->DisconnectCalls(i),
                              gather->ConnectCalls(i)};
        const bool once = calls[0] == 1 && calls[1] == 1 && calls[2] == 1 && calls[3] == 1;
        const bool never = calls[0] == 0 && calls[1] == 0 && calls[2] == 0 && calls[3] == 0;
        if (i < KMAX_CONNECTIONS - 1)
            reconnectedFirst += once ? 1 : 0;
        else
            leftAfter += never ? 1 : 0;
        connected += gather->GetPin(i)->IsConnected() ? 1 : 0;
    }
    EXPECT_EQ(KMAX_CONNECTIONS - 1, reconnectedFirst);
    EXPECT_EQ(2, leftAfter);
    EXPECT_EQ(outputs, connected);
}
