// The contract tables run against every shipped filter, made by its class id through COM from its
// registered module as on a user's machine, and against the toolkit's own filters, those it makes
// itself made as it makes them; each alone in a platform graph but for what feeds or drains it.
// Each test ends with the module's DllCanUnloadNow (for a filter the test program links, its own
// count of live objects): once the test released the filter and its graph, nothing of the module
// is left alive.
#include <memory>
#include <vector>

#include "CTestGraph.h"
#include "CTestPushSource.h"
#include "CTestRecordingSink.h"
#include "CaptureTestSupport.h"
#include "ShippedFilterRecords.h"
#include "TestGraphPins.h"
#include "WinePath.h"

namespace {

// SetUp makes the filter named by the test's parameter and puts it in a new graph, the test body
// adds a source and sinks as its pins require, and TearDown releases everything and then asks
// whether any object is left.
class ShippedFilterContractTest : public ::testing::TestWithParam<ShippedFilter>
{
protected:
    void SetUp() override
    {
        // The modules must be registered before CoCreateInstance can find a class by its id.
        RegisterModules();
        const ShippedFilter& record = GetParam();
        // The graph is held by pointer so that TearDown can destroy it before it counts what is
        // left. A plain member would live on past that check.
        m_graph.reset(new CTestGraph);
        // A record with a factory function is made by it directly, and one without is made by COM
        // from its class id.
        if (record.create != NULL)
        {
            ASSERT_EQ(S_OK, CreateFilter(record.create, m_filter));
        }
        else
        {
            ASSERT_EQ(S_OK, CoCreateInstance(record.clsid, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                             reinterpret_cast<void**>(m_filter.Receive())));
        }
        // Any preparation the record asks for is done before the filter joins the graph.
        if (record.prepare != NULL)
        {
            ASSERT_EQ(S_OK, record.prepare(m_filter.Get()));
        }
        ASSERT_EQ(S_OK, m_graph->Add(m_filter.Get(), kName));
    }

    void TearDown() override
    {
        // The filter and the graph both hold references on the filter, so both must go before the
        // check below. The sources and sinks of the test are locals of its body and are gone by
        // now.
        m_filter.Reset();
        m_graph.reset();
        if (GetParam().modulePath == NULL)
        {
            // Without a module path the filter lives in the test program, so the count of base
            // class objects there must be back at zero.
            EXPECT_EQ(0, CBaseObject::ObjectsActive()) << "an object the test made outlived it";
            return;
        }
        // GetModuleHandleW takes no reference on the module, so nothing is freed afterwards. It
        // finds the module only while it is still loaded, which the next line requires.
        HMODULE module = GetModuleHandleW(WinePath(GetParam().modulePath).c_str());
        ASSERT_NE(nullptr, module);
        typedef HRESULT(STDAPICALLTYPE * CanUnloadFn)();
        CanUnloadFn canUnload =
            reinterpret_cast<CanUnloadFn>(reinterpret_cast<void (*)()>(GetProcAddress(module, "DllCanUnloadNow")));
        ASSERT_NE(nullptr, canUnload);
        // DllCanUnloadNow answers S_OK only when nothing holds the module, and S_FALSE otherwise,
        // so a leaked reference fails here.
        EXPECT_EQ(S_OK, canUnload()) << "an object of the module outlived the test";
    }

    ComPtr<IPin> Pin(const PinRecord& pin)
    {
        ComPtr<IPin> found;
        // A pin that is not found fails the test but the function still returns, so callers check
        // the pointer before they use it.
        EXPECT_EQ(S_OK, m_filter->FindPin(pin.id, found.Receive())) << pin.id;
        return found;
    }

    // A plan of empty samples of the type the filter's input takes, one a second.
    TestStreamPlan SourcePlan(int samples)
    {
        TestStreamPlan plan;
        // The record must name a type for its input. Callers reach this only for filters that have
        // one.
        plan.type = GetParam().takes();
        plan.samples = samples;
        plan.bufferSize = 4096;
        // A fill that returns 0 makes each sample empty, so only times and type matter. Sample 2,
        // for instance, runs from 20000000 to 30000000, the third second.
        plan.fill = [](int, BYTE*, long) { return 0L; };
        plan.start = [](int n) { return n * kSecond; };
        plan.stop = [](int n) { return (n + 1) * kSecond; };
        plan.seekable = true;
        return plan;
    }

    // A test source playing the plan, connected to the filter's input.
    void ConnectSource(const TestStreamPlan& plan, ComPtr<CTestPushSource>& source)
    {
        *source.Receive() = CTestPushSource::Create(plan);
        // An ASSERT leaves only this function and not the test that called it, which is why
        // callers that use the source check it again.
        ASSERT_TRUE(source);
        ASSERT_EQ(S_OK, m_graph->Add(source.Get(), L"Source"));
        ASSERT_EQ(S_OK, m_graph->ConnectDirect(source.Get(), m_filter.Get()));
    }

    // The first pin of a direction, or none.
    ComPtr<IPin> FirstPin(PIN_DIRECTION dir)
    {
        // The order of the record decides, so for a filter with several pins of one direction the
        // first one listed is used.
        for (const PinRecord& pin : GetParam().pins)
        {
            if (pin.dir == dir)
            {
                return Pin(pin);
            }
        }
        return ComPtr<IPin>();
    }

    // The pointers are borrowed: the pins, sinks and types they point at are locals of the test
    // and must outlive the list.
    struct Connection
    {
        const char* what;
        IPin* out;
        IPin* in;
        const CMediaType* type;
    };

    // One second in the 100 nanosecond units of stream times.
    static constexpr LONGLONG kSecond = 10000000;
    static constexpr const wchar_t* kName = L"Under test";
    // Declared before the graph and the filter, so it is destroyed after them and COM stays
    // available while they are released.
    ComApartment m_com{COINIT_APARTMENTTHREADED};
    std::unique_ptr<CTestGraph> m_graph;
    ComPtr<IBaseFilter> m_filter;
};

TEST_P(ShippedFilterContractTest, PinsAreEnumeratedAndDescribeThemselves)
{
    const ShippedFilter& record = GetParam();
    IBaseFilter* pFilter = m_filter.Get();
    // The enumerator must give as many pins as the record lists, so a pin added to a filter
    // without its record fails here.
    ExpectEnumeratorCounts<IEnumPins, IPin*>([pFilter](IEnumPins** pp) { return pFilter->EnumPins(pp); },
                                             static_cast<ULONG>(record.pins.size()));
    for (const PinRecord& pin : record.pins)
    {
        ComPtr<IPin> pPin = Pin(pin);
        ASSERT_TRUE(pPin);
        ExpectPinDescribesItself(pPin.Get(), pFilter, pin);
    }
}

TEST_P(ShippedFilterContractTest, UnconnectedPinsAnswerThatTheyAreNotConnected)
{
    for (const PinRecord& pin : GetParam().pins)
    {
        SCOPED_TRACE(testing::Message() << pin.name);
        ComPtr<IPin> pPin = Pin(pin);
        ASSERT_TRUE(pPin);
        ExpectUnconnectedPinAnswers(pPin.Get(), m_graph->Graph());
        // Only outputs refuse the calls that belong to an input, so the inputs skip this part.
        if (pin.dir == PINDIR_OUTPUT)
        {
            ExpectOutputRefusesInputCalls(pPin.Get());
        }
    }
}

TEST_P(ShippedFilterContractTest, AnswersItsInterfacesAndRefusesOthers)
{
    // These four are required of every filter, and the record adds those that are particular to
    // this one.
    std::vector<IID> answered = {IID_IUnknown, IID_IPersist, IID_IMediaFilter, IID_IBaseFilter};
    answered.insert(answered.end(), GetParam().answers.begin(), GetParam().answers.end());
    for (const IID& iid : answered)
    {
        ComPtr<IUnknown> answer;
        EXPECT_EQ(S_OK, m_filter->QueryInterface(iid, reinterpret_cast<void**>(answer.Receive())));
        EXPECT_TRUE(answer);
        EXPECT_EQ(E_POINTER, m_filter->QueryInterface(iid, NULL));
    }
    for (const IID& iid : GetParam().refuses)
    {
        // The pointer starts with a value that is not null, to show that a refused query clears
        // it. It is a plain pointer because a ComPtr would try to release that value if it were
        // left in place.
        IUnknown* answer = reinterpret_cast<IUnknown*>(static_cast<INT_PTR>(1));
        EXPECT_EQ(E_NOINTERFACE, m_filter->QueryInterface(iid, reinterpret_cast<void**>(&answer)));
        EXPECT_EQ(nullptr, answer);
    }
}

TEST_P(ShippedFilterContractTest, TheFilterFindsItsPinsAndNamesItsGraph)
{
    // Nothing has to be connected for these answers. The name and the graph expected are the ones
    // SetUp gave when it added the filter.
    ExpectPinsFoundByIdOnly(m_filter.Get());
    ExpectFilterInformation(m_filter.Get(), kName, m_graph->Graph());
    ExpectStateNeedsAPointer(m_filter.Get());
    CLSID clsid = CLSID_NULL;
    EXPECT_EQ(S_OK, m_filter->GetClassID(&clsid));
    EXPECT_TRUE(IsEqualCLSID(GetParam().clsid, clsid));
}

TEST_P(ShippedFilterContractTest, InputsJudgeTypesAndAnswerTheAllocatorCalls)
{
    // A type no filter of ours takes, without a format a careless check would read.
    CMediaType refused;
    refused.SetType(&MEDIATYPE_Timecode);
    const ShippedFilter& record = GetParam();
    for (const PinRecord& pin : record.pins)
    {
        if (pin.dir != PINDIR_INPUT)
        {
            continue;
        }
        SCOPED_TRACE(testing::Message() << pin.name);
        ComPtr<IPin> pPin = Pin(pin);
        ASSERT_TRUE(pPin);
        // A record that lists an input pin must also name a type which that input takes, or there
        // is nothing to test it with.
        ASSERT_NE(nullptr, record.takes);
        const CMediaType taken = record.takes();
        ExpectQueryAccept(pPin.Get(), &taken, &refused);
        ComPtr<IMemInputPin> input;
        ASSERT_EQ(S_OK, pPin.As(IID_IMemInputPin, input));
        ExpectMemInputPointerAnswers(input.Get());
    }
}

TEST_P(ShippedFilterContractTest, ConnectionsAreKeptUntilTheGraphStops)
{
    const ShippedFilter& record = GetParam();
    const ComPtr<IPin> in = FirstPin(PINDIR_INPUT);
    const ComPtr<IPin> out = FirstPin(PINDIR_OUTPUT);
    // A filter with neither an input nor an output would leave the test without a connection to
    // check.
    ASSERT_TRUE(in || out);
    ASSERT_TRUE(!in || record.takes != NULL) << "the record names no type the input takes";
    ComPtr<CTestPushSource> source;
    CMediaType upstreamType;
    if (in)
    {
        // A source that ends its stream at once: the connections are what is tested.
        upstreamType = record.takes();
        ConnectSource(SourcePlan(0), source);
        ASSERT_TRUE(source);
    }
    // An input left free takes what the filter's output delivers, or what its input takes.
    ComPtr<CTestRecordingSink> idle;
    *idle.Receive() = CTestRecordingSink::Create(out ? record.outputMajor : *upstreamType.Type());
    ASSERT_TRUE(idle);
    ASSERT_EQ(S_OK, m_graph->Add(idle.Get(), L"Idle sink"));
    ComPtr<CTestRecordingSink> sink;
    CMediaType outputType;
    std::vector<Connection> connections;
    // The output is connected after the input, because a transform may have no type to offer until
    // its input has one.
    if (out)
    {
        *sink.Receive() = CTestRecordingSink::Create(record.outputMajor);
        ASSERT_TRUE(sink);
        ASSERT_EQ(S_OK, m_graph->Add(sink.Get(), L"Sink"));
        ASSERT_EQ(S_OK, m_graph->ConnectDirect(m_filter.Get(), sink.Get()));
        // The record names only the major type of the output, so the full type is read from the
        // connection that was just agreed on.
        ASSERT_EQ(S_OK, out->ConnectionMediaType(&outputType));
        connections.push_back({"the output", out.Get(), sink->GetPin(0), &outputType});
    }
    if (in)
    {
        // The source's pin is the output end here and the filter's pin the input end, so both
        // entries can go through the same checks.
        connections.push_back({"the input", source->GetPin(0), in.Get(), &upstreamType});
    }
    for (const Connection& c : connections)
    {
        SCOPED_TRACE(c.what);
        ExpectSecondConnectionRefused(m_graph->Graph(), c.out, c.in, idle->GetPin(0), c.type);
        ExpectConnectionNamesBothEnds(c.out, c.in, c.type);
    }
    // The expected answer comes from the record, since a successful Pause may give a code other
    // than S_OK, as when the change of state is not complete.
    ASSERT_EQ(record.paused, m_graph->Pause());
    for (const Connection& c : connections)
    {
        SCOPED_TRACE(c.what);
        ExpectStartedConnectionHeld(m_graph->Graph(), c.out, c.in, idle->GetPin(0), c.type);
    }
    // The started graph holds its connections, so the stop has to come before both ends of each
    // one are released.
    ASSERT_EQ(S_OK, m_graph->Stop());
    for (const Connection& c : connections)
    {
        EXPECT_EQ(S_OK, m_graph->Graph()->Disconnect(c.in));
        EXPECT_EQ(S_OK, m_graph->Graph()->Disconnect(c.out));
    }
}

TEST_P(ShippedFilterContractTest, SeekingTheOutputReachesTheSource)
{
    const ComPtr<IPin> in = FirstPin(PINDIR_INPUT);
    if (!in)
    {
        GTEST_SKIP() << "a source: nothing upstream to seek";
    }
    if (!FirstPin(PINDIR_OUTPUT))
    {
        GTEST_SKIP() << "a sink: no output to seek through";
    }
    ComPtr<IMediaSeeking> seeking;
    // The interface is fetched before anything is connected and used again after the source is, so
    // the one object must notice the new upstream pin.
    ASSERT_EQ(S_OK, FirstPin(PINDIR_OUTPUT).As(IID_IMediaSeeking, seeking));
    LONGLONG duration = 0;
    EXPECT_EQ(E_NOTIMPL, seeking->GetDuration(&duration)) << "with nothing connected upstream";

    ComPtr<CTestPushSource> source;
    ConnectSource(SourcePlan(30), source);
    ASSERT_TRUE(source);
    // 30 samples of one second each give the expected duration of 300000000 units.
    ExpectSeekingReachesTheSource(seeking.Get(), 30 * kSecond, [&] { return source->LastSeekPosition(); });
}

TEST_P(ShippedFilterContractTest, InputsTakeNoSampleWhileStoppedOrFlushing)
{
    const ComPtr<IPin> in = FirstPin(PINDIR_INPUT);
    if (!in)
    {
        GTEST_SKIP() << "a source: no input";
    }
    ComPtr<CTestPushSource> source;
    // The source has no samples of its own, so the filter gets only what the test hands to its
    // input.
    ConnectSource(SourcePlan(0), source);
    ComPtr<CTestRecordingSink> sink;
    // A filter with an output gets a sink, which would record any sample that was passed on.
    if (FirstPin(PINDIR_OUTPUT))
    {
        *sink.Receive() = CTestRecordingSink::Create(GetParam().outputMajor);
        ASSERT_TRUE(sink);
        ASSERT_EQ(S_OK, m_graph->Add(sink.Get(), L"Sink"));
        ASSERT_EQ(S_OK, m_graph->ConnectDirect(m_filter.Get(), sink.Get()));
    }
    ComPtr<IMemAllocator> allocator;
    // The allocator is kept next to the sample because the sample's buffer comes from it.
    ComPtr<IMediaSample> sample = NewTestSample(allocator, 4096);
    ASSERT_TRUE(sample);
    // The graph is still stopped at this point. The check gets the Pause as a call, so that it can
    // try the sample before and after the filter starts.
    ExpectSampleRefusedWhileStoppedOrFlushing(in.Get(), sample.Get(), [&] { return m_graph->Pause(); });
    EXPECT_EQ(S_OK, m_graph->Stop());
    // Without an output there is no sink and the check holds by itself. With one, no sample may
    // have reached it.
    EXPECT_TRUE(!sink || sink->Samples().empty());
}

std::string RecordName(const testing::TestParamInfo<ShippedFilter>& info)
{
    // The name becomes part of the test's name, so it must be unique within its list and made of
    // letters, digits and underscores.
    return info.param.name;
}

// The same tests run over both lists, and the prefix shows which list a failing record came from.
INSTANTIATE_TEST_SUITE_P(Shipped, ShippedFilterContractTest, testing::ValuesIn(ShippedFilters()), RecordName);
INSTANTIATE_TEST_SUITE_P(Toolkit, ShippedFilterContractTest, testing::ValuesIn(ToolkitFilters()), RecordName);

} // namespace
