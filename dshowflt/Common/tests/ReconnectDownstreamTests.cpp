// ReconnectDownstream on real graphs of test filters: a push source, junctions that pass a
// stream on, split it and merge two, and recording sinks, in the platform's filter graph.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CTestGraph.h"
#include "CTestJunction.h"
#include "CTestPushSource.h"
#include "CTestRecordingSink.h"
#include "ComApartment.h"
#include "ReconnectDownstream.h"
#include "TestMediaTypes.h"
#include "TestStreamPlan.h"
#include "WaitUntil.h"

namespace {

const int kSamples = 8;
const DWORD kWaitMs = 10000;

// A graph drawn as nodes and links: node 0 is the source, then the junctions (inputs, outputs),
// then the sinks. Links are made in order, each from the first free output pin of one node to
// the first free input pin of another.
struct Shape
{
    const char* name;
    std::vector<std::pair<int, int>> junctions;
    int sinks;
    std::vector<std::pair<int, int>> links;
};

// source -> pass -> pass -> pass -> sink
const Shape kChain = {"chain", {{1, 1}, {1, 1}, {1, 1}}, 1, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}};
// source -> split -> two sinks
const Shape kBranch = {"branch", {{1, 2}}, 2, {{0, 1}, {1, 2}, {1, 3}}};
// source -> split -> two passes -> merge -> pass -> sink
const Shape kDiamond = {
    "diamond", {{1, 2}, {1, 1}, {1, 1}, {2, 1}, {1, 1}}, 1, {{0, 1}, {1, 2}, {1, 3}, {2, 4}, {3, 4}, {4, 5}, {5, 6}}};

CMediaType VideoType(const GUID& subtype, WORD bits, long width, long height)
{
    CMediaType mt;
    MakeVideoType(&mt, subtype, bits, BI_RGB, width, height, 400000);
    return mt;
}

// kSamples frames of the type's size.
TestStreamPlan PlanOf(const CMediaType& type)
{
    TestSample frame;
    frame.data.assign(type.GetSampleSize(), 0x5A);
    return PlanOfSamples(type, std::vector<TestSample>(kSamples, frame), 400000);
}

// The graph of a shape, built and connected with the source's type.
class ShapeGraph
{
public:
    // Sinks take video of the subtype given (GUID_NULL: any).
    ShapeGraph(const Shape& shape, const CMediaType& type, const GUID& sinkSubtype = GUID_NULL) : m_shape(shape)
    {
        *m_source.Receive() = CTestPushSource::Create(PlanOf(type));
        m_ok = m_source && SUCCEEDED(m_graph.Add(m_source.Get(), L"Source")) &&
               SUCCEEDED(
                   m_graph.Graph()->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(m_control.Receive())));
        for (const std::pair<int, int>& pins : shape.junctions)
        {
            ComPtr<CTestJunction> junction;
            *junction.Receive() = CTestJunction::Create(pins.first, pins.second);
            m_ok = m_ok && junction && SUCCEEDED(m_graph.Add(junction->Filter(), Name(L"Junction").c_str()));
            m_junctions.push_back(junction);
        }
        for (int i = 0; i < shape.sinks; i++)
        {
            ComPtr<CTestRecordingSink> sink;
            *sink.Receive() = CTestRecordingSink::Create(MEDIATYPE_Video, sinkSubtype);
            m_ok = m_ok && sink && SUCCEEDED(m_graph.Add(sink->Filter(), Name(L"Sink").c_str()));
            m_sinks.push_back(sink);
        }
        for (const std::pair<int, int>& link : shape.links)
        {
            m_ok = m_ok && SUCCEEDED(m_graph.ConnectDirect(Node(link.first), Node(link.second)));
        }
    }

    bool Built() const { return m_ok; }
    IFilterGraph* Graph() const { return m_graph.Graph(); }
    IMediaControl* Control() const { return m_control.Get(); }
    CTestPushSource* Source() const { return m_source.Get(); }
    CBasePin* SourcePin() const { return m_source->GetPin(0); }
    CTestJunction* Junction(size_t i) const { return m_junctions[i].Get(); }
    CTestRecordingSink* Sink(size_t i) const { return m_sinks[i].Get(); }

    OAFilterState State() const
    {
        OAFilterState state = State_Running;
        m_control->GetState(2000, &state);
        return state;
    }

    HRESULT Enter(OAFilterState state)
    {
        if (state == State_Running)
        {
            return m_graph.Run();
        }
        return state == State_Paused ? m_graph.Pause() : m_graph.Stop();
    }

    // Every link of the shape is connected: each pin of the graph is, and there is one
    // connection per link.
    bool AllConnected() const
    {
        int connected = m_source->GetPin(0)->IsConnected() ? 1 : 0;
        for (const ComPtr<CTestJunction>& junction : m_junctions)
        {
            for (int n = 0; n < junction->GetPinCount(); n++)
            {
                connected += junction->GetPin(n)->IsConnected() ? 1 : 0;
            }
        }
        for (const ComPtr<CTestRecordingSink>& sink : m_sinks)
        {
            connected += sink->GetPin(0)->IsConnected() ? 1 : 0;
        }
        return connected == static_cast<int>(2 * m_shape.links.size());
    }

    // Each junction pin answered exactly one connection and one disconnection since the counts
    // were reset; the names of those that did not.
    std::string PinsNotReconnectedOnce() const
    {
        std::string names;
        for (size_t j = 0; j < m_junctions.size(); j++)
        {
            for (int n = 0; n < m_junctions[j]->GetPinCount(); n++)
            {
                if (m_junctions[j]->ConnectCalls(n) != 1 || m_junctions[j]->DisconnectCalls(n) != 1)
                {
                    names += " junction " + std::to_string(j + 1) + " pin " + std::to_string(n);
                }
            }
        }
        return names;
    }

    void ResetCounts()
    {
        for (const ComPtr<CTestJunction>& junction : m_junctions)
        {
            junction->ResetCounts();
        }
    }

    // Waits until every sink saw the end of `runs` streams.
    bool WaitForEnds(LONG runs) const
    {
        return WaitUntil(
            [&]() {
                for (const ComPtr<CTestRecordingSink>& sink : m_sinks)
                {
                    if (sink->EndOfStreamCount() < runs)
                    {
                        return false;
                    }
                }
                return true;
            },
            kWaitMs);
    }

private:
    IBaseFilter* Node(int n) const
    {
        const int junctions = static_cast<int>(m_junctions.size());
        if (n == 0)
        {
            return m_source.Get();
        }
        return n <= junctions ? m_junctions[n - 1]->Filter() : m_sinks[n - 1 - junctions]->Filter();
    }

    std::wstring Name(const wchar_t* kind) { return kind + std::to_wstring(++m_names); }

    const Shape& m_shape;
    CTestGraph m_graph;
    ComPtr<IMediaControl> m_control;
    ComPtr<CTestPushSource> m_source;
    std::vector<ComPtr<CTestJunction>> m_junctions;
    std::vector<ComPtr<CTestRecordingSink>> m_sinks;
    int m_names = 0;
    bool m_ok = false;
};

class ReconnectDownstreamTest : public ::testing::Test
{
protected:
    ComApartment m_com;
    const CMediaType m_rgb24 = VideoType(MEDIASUBTYPE_RGB24, 24, 64, 48);
};

TEST_F(ReconnectDownstreamTest, ReconnectsEveryConnectionOnceAndRunsAgainOnlyWhenItRan)
{
    struct Case
    {
        const Shape& shape;
        OAFilterState before;
        OAFilterState after;
    };
    const Case cases[] = {
        {kChain, State_Running, State_Running},  {kChain, State_Paused, State_Stopped},
        {kChain, State_Stopped, State_Stopped},  {kBranch, State_Running, State_Running},
        {kBranch, State_Paused, State_Stopped},  {kDiamond, State_Running, State_Running},
        {kDiamond, State_Paused, State_Stopped}, {kDiamond, State_Stopped, State_Stopped},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.shape.name) + " from state " + std::to_string(c.before));
        ShapeGraph graph(c.shape, m_rgb24);
        ASSERT_TRUE(graph.Built());
        ASSERT_HRESULT_SUCCEEDED(graph.Enter(c.before));
        ASSERT_EQ(c.before, graph.State());
        if (c.before == State_Running)
        {
            ASSERT_TRUE(graph.WaitForEnds(1));
        }
        graph.ResetCounts();
        for (int i = 0; i < c.shape.sinks; i++)
        {
            graph.Sink(i)->ClearSamples();
        }

        EXPECT_EQ(S_OK, ReconnectDownstream(graph.Graph(), graph.SourcePin(), &m_rgb24));
        EXPECT_EQ(c.after, graph.State());
        EXPECT_TRUE(graph.AllConnected());
        EXPECT_EQ("", graph.PinsNotReconnectedOnce());
        // A graph that runs again streams through the new connections from the start.
        if (c.after == State_Running)
        {
            EXPECT_TRUE(graph.WaitForEnds(2));
        }
    }
}

TEST_F(ReconnectDownstreamTest, ADiamondIsRebuiltWithTheNewTypeOnceBelowTheMergeAndRuns)
{
    ShapeGraph graph(kDiamond, m_rgb24);
    ASSERT_TRUE(graph.Built());
    ASSERT_HRESULT_SUCCEEDED(graph.Enter(State_Running));
    ASSERT_TRUE(graph.WaitForEnds(1));
    ASSERT_EQ(size_t(2 * kSamples), graph.Sink(0)->Samples().size());
    ASSERT_HRESULT_SUCCEEDED(graph.Enter(State_Stopped));

    // The source takes its new type as a capture pin does before it asks for the reconnection.
    const CMediaType rgb32 = VideoType(MEDIASUBTYPE_RGB32, 32, 40, 30);
    graph.Source()->SetPlan(PlanOf(rgb32));
    graph.ResetCounts();
    graph.Sink(0)->ClearSamples();
    EXPECT_EQ(S_OK, ReconnectDownstream(graph.Graph(), graph.SourcePin(), &rgb32));
    EXPECT_EQ(State_Stopped, graph.State());
    EXPECT_TRUE(graph.AllConnected());
    // Junction 4 merges the branches and junction 5 sits below it: reached along both branches,
    // each of their pins is still disconnected and connected once.
    EXPECT_EQ("", graph.PinsNotReconnectedOnce());
    EXPECT_TRUE(graph.Sink(0)->ConnectedType() == rgb32);

    ASSERT_HRESULT_SUCCEEDED(graph.Enter(State_Running));
    ASSERT_TRUE(graph.WaitForEnds(2));
    const std::vector<TestSample> samples = graph.Sink(0)->Samples();
    ASSERT_EQ(size_t(2 * kSamples), samples.size());
    for (const TestSample& sample : samples)
    {
        EXPECT_EQ(rgb32.GetSampleSize(), sample.data.size());
    }
}

TEST_F(ReconnectDownstreamTest, TheTableBoundsWhatIsReconnected)
{
    static_assert(kReconnectMaxConnections == 16384, "the table holds 16384 connections");
    struct Case
    {
        const char* what;
        size_t table;
        ReconnectOverflow overflow;
        HRESULT result;
        OAFilterState after;
        // The chain's four connections are reconnected from the source down to this count.
        size_t reconnected;
    };
    const Case cases[] = {
        {"refused when longer", 3, ReconnectOverflow::Refuse, HRESULT_FROM_WIN32(ERROR_BUFFER_OVERFLOW), State_Stopped,
         0},
        {"all when it fits", 4, ReconnectOverflow::Refuse, S_OK, State_Running, 4},
        {"the first when truncated", 2, ReconnectOverflow::Truncate, S_OK, State_Running, 2},
        {"none without a table", SIZE_MAX, ReconnectOverflow::Refuse, E_FAIL, State_Running, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ShapeGraph graph(kChain, m_rgb24);
        ASSERT_TRUE(graph.Built());
        ASSERT_HRESULT_SUCCEEDED(graph.Enter(State_Running));
        graph.ResetCounts();
        const ReconnectOptions options = {c.table, c.overflow, false};
        EXPECT_EQ(c.result, ReconnectDownstreamWith(graph.Graph(), graph.SourcePin(), &m_rgb24, options));
        EXPECT_EQ(c.after, graph.State());
        EXPECT_TRUE(graph.AllConnected());
        // Connection k ends at the input pin of the k-th junction (from 0); the last one leaves
        // the last junction's output pin.
        for (size_t k = 0; k < 4; k++)
        {
            CTestJunction* pEnd = graph.Junction(k < 3 ? k : 2);
            const int pin = k < 3 ? 0 : 1;
            EXPECT_EQ(k < c.reconnected ? 1 : 0, pEnd->DisconnectCalls(pin)) << "connection " << k;
            EXPECT_EQ(k < c.reconnected ? 1 : 0, pEnd->ConnectCalls(pin)) << "connection " << k;
        }
    }
}

TEST_F(ReconnectDownstreamTest, AConnectionThatIsRefusedLeavesThePinUnconnectedAndTheGraphStopped)
{
    // source -> sink taking RGB24 only; the source changes to a subtype no filter converts.
    const Shape direct = {"direct", {}, 1, {{0, 1}}};
    ShapeGraph graph(direct, m_rgb24, MEDIASUBTYPE_RGB24);
    ASSERT_TRUE(graph.Built());
    CMediaType other = m_rgb24;
    // {3B3F6A48-9D2C-4E5B-A0B8-5E1D2F9C7A11}
    const GUID unknownSubtype = {0x3b3f6a48, 0x9d2c, 0x4e5b, {0xa0, 0xb8, 0x5e, 0x1d, 0x2f, 0x9c, 0x7a, 0x11}};
    other.SetSubtype(&unknownSubtype);
    graph.Source()->SetPlan(PlanOf(other));

    // Asked to run the graph again, the call still leaves it stopped after the refusal.
    const ReconnectOptions restartAlways = {kReconnectMaxConnections, ReconnectOverflow::Refuse, true};
    EXPECT_EQ(VFW_E_TYPE_NOT_ACCEPTED,
              ReconnectDownstreamWith(graph.Graph(), graph.SourcePin(), &other, restartAlways));
    EXPECT_EQ(State_Stopped, graph.State());
    EXPECT_FALSE(graph.SourcePin()->IsConnected());
}

TEST_F(ReconnectDownstreamTest, ArgumentsAndUnconnectedPins)
{
    ShapeGraph graph(kChain, m_rgb24);
    ASSERT_TRUE(graph.Built());
    EXPECT_EQ(E_POINTER, ReconnectDownstream(NULL, graph.SourcePin(), &m_rgb24));
    EXPECT_EQ(E_POINTER, ReconnectDownstream(graph.Graph(), NULL, &m_rgb24));

    // An unconnected pin: nothing to reconnect, and a graph asked to run again runs.
    ASSERT_HRESULT_SUCCEEDED(graph.Graph()->Disconnect(graph.SourcePin()));
    ASSERT_HRESULT_SUCCEEDED(graph.Graph()->Disconnect(graph.Junction(0)->GetPin(0)));
    const ReconnectOptions restartAlways = {kReconnectMaxConnections, ReconnectOverflow::Refuse, true};
    EXPECT_EQ(S_OK, ReconnectDownstreamWith(graph.Graph(), graph.SourcePin(), &m_rgb24, restartAlways));
    EXPECT_FALSE(graph.SourcePin()->IsConnected());
    EXPECT_EQ(State_Running, graph.State());
}

} // namespace
