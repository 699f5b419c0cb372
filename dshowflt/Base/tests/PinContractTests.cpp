// IPin of the base classes (CBasePin with CBaseOutputPin, CBaseInputPin and the transform's pins):
// the exact answers the platform's graph and other filters rely on, through the graph where the
// graph makes the call and directly otherwise.
#include "ContractGraphTest.h"

namespace {

class PinContractTest : public ContractGraphTest
{
protected:
    CMediaType TypeOf(const GUID& subtype, WORD bitCount)
    {
        // EXPECT is used because an ASSERT cannot return from a function that gives back a value.
        // The same holds for the other helpers that return something.
        CMediaType mt;
        EXPECT_EQ(S_OK, MakeTestVideoType(&mt, subtype, bitCount));
        return mt;
    }
};

// ConnectAll is not called here, so the pins of all three filters are still free.
TEST_F(PinContractTest, UnconnectedPinsAnswerThatTheyAreNotConnected)
{
    IPin* pins[] = {SourceOut(), CopyIn(), CopyOut(), SinkIn()};
    for (IPin* pPin : pins)
    {
        PIN_INFO info = {};
        ASSERT_EQ(S_OK, pPin->QueryPinInfo(&info));
        // QueryPinInfo hands out a reference on the filter, which must be given back or the filter
        // would outlive the test.
        info.pFilter->Release();
        SCOPED_TRACE(testing::Message() << info.achName);

        ExpectUnconnectedPinAnswers(pPin, m_graph.Graph());
    }
}

TEST_F(PinContractTest, ARefusedConnectionSaysWhyAndConnectsNothing)
{
    // An input that takes only audio gives the table a peer with no type in common with the video
    // source.
    ComPtr<CTestRecordingSink> audioSink;
    *audioSink.Receive() = CTestRecordingSink::Create(MEDIATYPE_Audio);
    ASSERT_TRUE(audioSink);
    ASSERT_EQ(S_OK, m_graph.Add(audioSink.Get(), L"Audio sink"));
    IPin* pAudioIn = audioSink->GetPin(0);
    const CMediaType rgb24 = TypeOf(MEDIASUBTYPE_RGB24, 24);
    const CMediaType rgb32 = TypeOf(MEDIASUBTYPE_RGB32, 32);

    // The calls run later, inside ExpectAnswers, and capture by reference, so the sink and both
    // types must stay alive until then. Two codes tell the type failures apart: a type named by
    // the caller and refused gives VFW_E_TYPE_NOT_ACCEPTED, while a search with no type given that
    // finds none gives VFW_E_NO_ACCEPTABLE_TYPES.
    const ContractCase cases[] = {
        {"an output to an output", [&] { return SourceOut()->Connect(CopyOut(), NULL); }, VFW_E_INVALID_DIRECTION},
        {"an output to an output through the graph",
         [&] { return m_graph.Graph()->ConnectDirect(SourceOut(), CopyOut(), NULL); }, VFW_E_INVALID_DIRECTION},
        {"an input receiving an input", [&] { return CopyIn()->ReceiveConnection(SinkIn(), &rgb24); },
         VFW_E_INVALID_DIRECTION},
        {"a receiving pin given no type", [&] { return CopyIn()->ReceiveConnection(SourceOut(), NULL); }, E_POINTER},
        {"a pin given no peer", [&] { return SourceOut()->Connect(NULL, NULL); }, E_POINTER},
        {"a type the output does not offer",
         [&] { return m_graph.Graph()->ConnectDirect(SourceOut(), CopyIn(), &rgb32); }, VFW_E_TYPE_NOT_ACCEPTED},
        {"a type the input refuses", [&] { return m_graph.Graph()->ConnectDirect(SourceOut(), pAudioIn, &rgb24); },
         VFW_E_TYPE_NOT_ACCEPTED},
        {"no type the input takes", [&] { return m_graph.Graph()->ConnectDirect(SourceOut(), pAudioIn, NULL); },
         VFW_E_NO_ACCEPTABLE_TYPES},
        {"a transform output before its input",
         [&] { return m_graph.Graph()->ConnectDirect(CopyOut(), SinkIn(), NULL); }, VFW_E_NO_ACCEPTABLE_TYPES},
    };
    ExpectAnswers(cases);
    // After all the refusals no pin may hold a peer. A pin that kept one from a half-made
    // connection would show up here.
    IPin* pins[] = {SourceOut(), CopyIn(), CopyOut(), SinkIn(), pAudioIn};
    for (IPin* pPin : pins)
    {
        ComPtr<IPin> peer;
        EXPECT_EQ(VFW_E_NOT_CONNECTED, pPin->ConnectedTo(peer.Receive()));
    }
}

TEST_F(PinContractTest, ConnectedPinsRefuseASecondConnectionAndKeepTheirType)
{
    // Both connections must exist before a further one can be refused. The second sink joins the
    // graph but stays free, to serve as the other peer that is tried.
    ConnectAll();
    ComPtr<CTestRecordingSink> secondSink;
    *secondSink.Receive() = CTestRecordingSink::Create(MEDIATYPE_Video);
    ASSERT_TRUE(secondSink);
    ASSERT_EQ(S_OK, m_graph.Add(secondSink.Get(), L"Second sink"));
    const CMediaType rgb24 = TypeOf(MEDIASUBTYPE_RGB24, 24);

    // Each end of each connection names the other and the type they agreed on.
    const std::pair<IPin*, IPin*> connections[] = {{SourceOut(), CopyIn()}, {CopyOut(), SinkIn()}};
    for (const auto& c : connections)
    {
        ExpectSecondConnectionRefused(m_graph.Graph(), c.first, c.second, secondSink->GetPin(0), &rgb24);
        ExpectConnectionNamesBothEnds(c.first, c.second, &rgb24);
    }
    // The refused attempts must leave the spare input free as well, not only keep the existing
    // connections.
    EXPECT_FALSE(secondSink->GetPin(0)->IsConnected());
}

TEST_F(PinContractTest, AStartedGraphKeepsItsConnectionsUntilItStops)
{
    ConnectAll();
    ComPtr<CTestRecordingSink> idleSink;
    *idleSink.Receive() = CTestRecordingSink::Create(MEDIATYPE_Video);
    ASSERT_TRUE(idleSink);
    ASSERT_EQ(S_OK, m_graph.Add(idleSink.Get(), L"Idle sink"));
    const CMediaType rgb24 = TypeOf(MEDIASUBTYPE_RGB24, 24);
    // Pausing is enough to take the filters out of the stopped state, so the connections are
    // already held without running the graph.
    ASSERT_EQ(S_OK, m_graph.Pause());

    const std::pair<IPin*, IPin*> connections[] = {{SourceOut(), CopyIn()}, {CopyOut(), SinkIn()}};
    for (const auto& c : connections)
    {
        ExpectStartedConnectionHeld(m_graph.Graph(), c.first, c.second, idleSink->GetPin(0), &rgb24);
    }

    ASSERT_EQ(S_OK, m_graph.Stop());
    // Disconnect frees only the pin it is given, so each end needs its own call. The second call
    // on the sink's input finds it free already and answers S_FALSE, which is a success code and
    // no error.
    EXPECT_EQ(S_OK, m_graph.Graph()->Disconnect(CopyOut()));
    EXPECT_EQ(S_OK, m_graph.Graph()->Disconnect(SinkIn()));
    EXPECT_EQ(S_FALSE, m_graph.Graph()->Disconnect(SinkIn()));
    EXPECT_FALSE(CopyOut()->IsConnected());
    // Only the connection after the transform was taken apart, so its input must still be joined
    // to the source.
    EXPECT_TRUE(CopyIn()->IsConnected());
}

TEST_F(PinContractTest, OutputPinsRefuseWhatOnlyFlowsIntoAnInput)
{
    // The outputs are connected first, so that their refusal of input calls does not come from a
    // missing peer.
    ConnectAll();
    IPin* outputs[] = {SourceOut(), CopyOut()};
    for (IPin* pPin : outputs)
    {
        ExpectOutputRefusesInputCalls(pPin);
    }
}

TEST_F(PinContractTest, PinsDescribeThemselvesAndJudgeTypesWithoutConnecting)
{
    struct Case
    {
        IPin* pin;
        IBaseFilter* filter;
        PinRecord record;
    };
    // Each record gives the pin's name, its id and its direction. On the transform the name and
    // the id differ, as in "XForm In" and "In", so a mix-up of the two shows there, while the
    // source and the sink use one text for both.
    const Case cases[] = {
        {SourceOut(), m_source.Get(), {L"Output", L"Output", PINDIR_OUTPUT}},
        {CopyIn(), m_copy.Get(), {L"XForm In", L"In", PINDIR_INPUT}},
        {CopyOut(), m_copy.Get(), {L"XForm Out", L"Out", PINDIR_OUTPUT}},
        {SinkIn(), m_sink.Get(), {L"Input", L"Input", PINDIR_INPUT}},
    };
    for (const Case& c : cases)
    {
        ExpectPinDescribesItself(c.pin, c.filter, c.record);
    }

    const CMediaType rgb24 = TypeOf(MEDIASUBTYPE_RGB24, 24);
    const CMediaType rgb32 = TypeOf(MEDIASUBTYPE_RGB32, 32);
    // QueryAccept answers a type it does not take with S_FALSE, not with a failure code, so the
    // exact value is compared. A check with SUCCEEDED would pass for both rows.
    const ContractCase accepts[] = {
        {"the source's own type", [&] { return SourceOut()->QueryAccept(&rgb24); }, S_OK},
        {"another type at the source", [&] { return SourceOut()->QueryAccept(&rgb32); }, S_FALSE},
    };
    ExpectAnswers(accepts);
    ExpectQueryAccept(CopyIn(), &rgb24, &rgb32);
}

} // namespace
