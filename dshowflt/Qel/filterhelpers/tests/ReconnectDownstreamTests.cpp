// ReconnectDownstream on a real graph of test filters: source -> copy -> ... -> sink.
#include <vector>

#include <gtest/gtest.h>

#include "CTestCopyTransform.h"
#include "CTestGraph.h"
#include "CTestPushSource.h"
#include "CTestSink.h"
#include "ComApartment.h"
#include "ReconnectDownstream.h"
#include "TestIds.h"

namespace {

// Gives each test a fresh graph holding a source and a sink that are not yet connected. BuildChain
// puts the copies between them; a test that skips it works on unconnected pins.
class ReconnectDownstreamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_FilterGraph, NULL, CLSCTX_INPROC_SERVER, IID_IFilterGraph,
                                                  reinterpret_cast<void**>(&m_graph)));
        ASSERT_HRESULT_SUCCEEDED(m_graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&m_control)));
        *m_source.Receive() = CTestPushSource::Create(NumberedFrames(100000, true));
        ASSERT_TRUE(m_source);
        ASSERT_EQ(S_OK, MakeFilter(CTestSink::CreateInstance, m_sink));
        ASSERT_HRESULT_SUCCEEDED(m_graph->AddFilter(m_source.Get(), L"Source"));
        ASSERT_HRESULT_SUCCEEDED(m_graph->AddFilter(m_sink.Get(), L"Sink"));
    }

    // Runs even when an assertion in SetUp failed, so either interface may still be NULL. The
    // graph is stopped before the references go, which ends streaming while the filters still
    // exist.
    void TearDown() override
    {
        if (m_control != NULL)
        {
            m_control->Stop();
            m_control->Release();
        }
        if (m_graph != NULL)
        {
            m_graph->Release();
        }
    }

    // source -> copies transforms -> sink; false when a connection fails.
    bool BuildChain(size_t copies)
    {
        // pOut is the output pin still waiting for a partner. It moves on with each copy, so n
        // copies make n + 1 connections and zero copies join source and sink directly.
        IPin* pOut = m_source->GetPin(0);
        for (size_t i = 0; i < copies; i++)
        {
            ComPtr<CTestCopyTransform> copy;
            if (FAILED(MakeFilter(CTestCopyTransform::CreateInstance, copy)))
            {
                return false;
            }
            // The extra reference lets the tests read start counts and pin states later.
            m_copies.push_back(copy);
            CTestCopyTransform* pCopy = copy.Get();
            WCHAR name[32];
            wsprintfW(name, L"Copy %u", static_cast<unsigned>(i));
            // ConnectDirect joins exactly these two pins without inserting other filters, so the
            // number of connections stays known. The NULL type leaves the format to the pins.
            if (FAILED(m_graph->AddFilter(pCopy, name)) || FAILED(m_graph->ConnectDirect(pOut, pCopy->GetPin(0), NULL)))
            {
                return false;
            }
            pOut = pCopy->GetPin(1);
        }
        return SUCCEEDED(m_graph->ConnectDirect(pOut, m_sink->GetPin(0), NULL));
    }

    // Waits up to 2000 ms for a pending state change, because Run and Pause may return before the
    // filters have finished it.
    OAFilterState State()
    {
        OAFilterState state = State_Running;
        m_control->GetState(2000, &state);
        return state;
    }

    // Every connection of the chain is in place again.
    bool ChainConnected()
    {
        if (!m_source->GetPin(0)->IsConnected() || !m_sink->GetPin(0)->IsConnected())
        {
            return false;
        }
        for (const ComPtr<CTestCopyTransform>& p : m_copies)
        {
            if (!p->GetPin(0)->IsConnected() || !p->GetPin(1)->IsConnected())
            {
                return false;
            }
        }
        return true;
    }

    // Declared first, so it is constructed before the filter pointers and destroyed after them.
    ComApartment m_com;
    IFilterGraph* m_graph = NULL;
    IMediaControl* m_control = NULL;
    ComPtr<CTestPushSource> m_source;
    ComPtr<CTestSink> m_sink;
    std::vector<ComPtr<CTestCopyTransform>> m_copies;
};

// A graph that was running must run again after the reconnection, while a paused one ends up
// stopped. The cases share one chain of four connections, so each case also starts from links that
// the previous one remade.
TEST_F(ReconnectDownstreamTest, ReconnectsTheWholeChainAndRunsAgainOnlyWhenItWasRunning)
{
    struct Case
    {
        const char* what;
        OAFilterState before;
        OAFilterState after;
    };
    const Case cases[] = {
        {"running", State_Running, State_Running},
        {"paused", State_Paused, State_Stopped},
        {"stopped", State_Stopped, State_Stopped},
    };
    ASSERT_TRUE(BuildChain(3));
    CMediaType mt;
    ASSERT_EQ(S_OK, MakeTestVideoType(&mt, MEDIASUBTYPE_RGB24, 24));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.before == State_Running)
        {
            ASSERT_HRESULT_SUCCEEDED(m_control->Run());
        }
        else if (c.before == State_Paused)
        {
            ASSERT_HRESULT_SUCCEEDED(m_control->Pause());
        }
        ASSERT_EQ(c.before, State());
        // The last copy is the farthest from the source, so its count shows that the restart
        // reached the end of the chain.
        const LONG startsBefore = m_copies.back()->StartCount();
        EXPECT_EQ(S_OK, ReconnectDownstream(m_graph, m_source->GetPin(0), &mt));
        EXPECT_EQ(c.after, State());
        EXPECT_TRUE(ChainConnected());
        // Reconnected filters stream again when the graph runs.
        if (c.after == State_Running)
        {
            EXPECT_EQ(startsBefore + 1, m_copies.back()->StartCount());
        }
        // The next case sets its own starting state and needs a stopped graph.
        m_control->Stop();
    }
}

// A missing graph or pin is an error, but a pin without a connection is not: there is nothing to
// reconnect, so the call succeeds and the pin stays unconnected.
TEST_F(ReconnectDownstreamTest, ArgumentsAndUnconnectedPins)
{
    CMediaType mt;
    ASSERT_EQ(S_OK, MakeTestVideoType(&mt, MEDIASUBTYPE_RGB24, 24));
    EXPECT_EQ(E_POINTER, ReconnectDownstream(NULL, m_source->GetPin(0), &mt));
    EXPECT_EQ(E_POINTER, ReconnectDownstream(m_graph, NULL, &mt));
    ASSERT_HRESULT_SUCCEEDED(m_control->Run());
    EXPECT_EQ(S_OK, ReconnectDownstream(m_graph, m_source->GetPin(0), &mt));
    EXPECT_FALSE(m_source->GetPin(0)->IsConnected());
}

TEST_F(ReconnectDownstreamTest, AChainLongerThanTheTableIsRefusedBeforeAnythingIsDisconnected)
{
    // The default limit is pinned at compile time; the cases below pass small limits to the
    // bounded variant instead.
    static_assert(kReconnectMaxConnections == 16384, "the table holds 16384 connections");
    // Four copy transforms make five connections.
    ASSERT_TRUE(BuildChain(4));
    CMediaType mt;
    ASSERT_EQ(S_OK, MakeTestVideoType(&mt, MEDIASUBTYPE_RGB24, 24));
    struct Case
    {
        size_t table;
        HRESULT result;
        OAFilterState after;
    };
    // The limits sit on either side of the five connections. With 4 the call is refused and the
    // graph is left stopped; with 5 it succeeds and the graph runs again.
    const Case cases[] = {
        {4, HRESULT_FROM_WIN32(ERROR_BUFFER_OVERFLOW), State_Stopped},
        {5, S_OK, State_Running},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.table);
        ASSERT_HRESULT_SUCCEEDED(m_control->Run());
        EXPECT_EQ(c.result, ReconnectDownstreamBounded(m_graph, m_source->GetPin(0), &mt, c.table));
        EXPECT_EQ(c.after, State());
        // After a refusal this shows that no link was taken apart, after a success that each one
        // was remade.
        EXPECT_TRUE(ChainConnected());
        m_control->Stop();
    }
}

} // namespace
