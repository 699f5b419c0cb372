// IMemInputPin of the base classes (CBaseInputPin, through the transform's input pin): what a
// sample meets in each state of the stream, and the allocator answers.
#include "ContractGraphTest.h"

#include "WaitUntil.h"

namespace {

// Connects the whole graph in SetUp and hands samples straight to the copy transform's input pin,
// so the test's own thread plays the upstream filter.
class MemInputPinContractTest : public ContractGraphTest
{
protected:
    void SetUp() override
    {
        ContractGraphTest::SetUp();
        // The source ends its stream at once: the samples of these tests are the test's own.
        m_source->SetPlan(NumberedFrames(0));
        ConnectAll();
        ASSERT_EQ(S_OK, CopyIn()->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(m_input.Receive())));
    }

    HRESULT ReceiveOne()
    {
        ComPtr<IMediaSample> sample = NewSample();
        // An allocation failure becomes an answer that no test here expects, so it shows up as a
        // mismatch.
        return sample ? m_input->Receive(sample.Get()) : E_OUTOFMEMORY;
    }

    // A sample announcing a type the transform does not take.
    HRESULT ReceiveRefusedType()
    {
        ComPtr<IMediaSample> sample = NewSample();
        if (!sample)
        {
            return E_OUTOFMEMORY;
        }
        CMediaType rgb32;
        HRESULT hr = MakeTestVideoType(&rgb32, MEDIASUBTYPE_RGB32, 32);
        if (SUCCEEDED(hr))
        {
            // A type attached to a sample announces a format change from that sample on, so the
            // input pin has to check it before taking the data.
            hr = sample->SetMediaType(&rgb32);
        }
        return SUCCEEDED(hr) ? m_input->Receive(sample.Get()) : hr;
    }

    // Whether the graph queued the event (with its first parameter) since the last look.
    bool EventQueued(long wanted, LONG_PTR* pParam1)
    {
        ComPtr<IMediaEvent> events;
        if (FAILED(m_graph.Graph()->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(events.Receive()))))
        {
            return false;
        }
        bool found = false;
        long code = 0;
        LONG_PTR param1 = 0;
        LONG_PTR param2 = 0;
        // A timeout of 0 ends the loop as soon as the queue is empty. Events read on the way are
        // used up, so a later call cannot find them again.
        while (!found && events->GetEvent(&code, &param1, &param2, 0) == S_OK)
        {
            found = code == wanted;
            *pParam1 = param1;
            // Each event that GetEvent returns needs this call. The parameter kept above is
            // therefore fit for use as a plain number only, and it belongs to the wanted event
            // only when the result is true.
            events->FreeEventParams(code, param1, param2);
        }
        return found;
    }

    ComPtr<IMemInputPin> m_input;
};

TEST_F(MemInputPinContractTest, ASampleIsTakenOnlyWhileTheStreamFlows)
{
    // One stage of the stream: make brings it about, receive is the answer to one sample there,
    // and recorded is the sink's total so far, not the stage's own share.
    struct Step
    {
        const char* what;
        std::function<void()> make;
        HRESULT receive;
        size_t recorded;
    };
    // Each step builds on the one before. The end of stream makes the pin refuse samples until a
    // flush has begun and ended; then the total grows to 1, to 2 while running, and stays 2 after
    // the stop.
    const Step steps[] = {
        {"stopped", [] {}, VFW_E_WRONG_STATE, 0},
        {"paused after the source's end of stream",
         [&] {
             // The source's thread sends its end of stream on its own time, so the step waits for
             // it to reach the sink before offering a sample.
             ASSERT_EQ(S_OK, m_graph.Pause());
             ASSERT_TRUE(WaitUntil([&] { return m_sink->EndOfStreamCount() == 1; }, 5000));
         },
         VFW_E_SAMPLE_REJECTED_EOS, 0},
        {"flushing", [&] { ASSERT_EQ(S_OK, CopyIn()->BeginFlush()); }, S_FALSE, 0},
        {"after the flush", [&] { ASSERT_EQ(S_OK, CopyIn()->EndFlush()); }, S_OK, 1},
        {"running", [&] { ASSERT_EQ(S_OK, m_graph.Run()); }, S_OK, 2},
        {"stopped again", [&] { ASSERT_EQ(S_OK, m_graph.Stop()); }, VFW_E_WRONG_STATE, 2},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.make();
        EXPECT_EQ(step.receive, ReceiveOne());
        // What passed the transform reached the sink.
        EXPECT_EQ(step.recorded, m_sink->Samples().size());
    }
}

TEST_F(MemInputPinContractTest, ARefusedTypeEndsTheStreamWithARunTimeError)
{
    ASSERT_EQ(S_OK, m_graph.Pause());
    // This is the source's own end of stream; the refusal below adds the second one counted. The
    // flush then clears it, so that the sample is refused for its type alone.
    ASSERT_TRUE(WaitUntil([&] { return m_sink->EndOfStreamCount() == 1; }, 5000));
    ASSERT_EQ(S_OK, CopyIn()->BeginFlush());
    ASSERT_EQ(S_OK, CopyIn()->EndFlush());

    // The order counts: the first case puts the pin into an error state, and that state, not its
    // own type, is why the second sample is refused.
    const ContractCase cases[] = {
        {"a sample of a refused type", [&] { return ReceiveRefusedType(); }, VFW_E_INVALIDMEDIATYPE},
        {"the next sample", [&] { return ReceiveOne(); }, VFW_E_RUNTIME_ERROR},
    };
    ExpectAnswers(cases);
    // Downstream learnt that the stream ended, and the graph why.
    EXPECT_EQ(2, m_sink->EndOfStreamCount());
    EXPECT_EQ(0u, m_sink->Samples().size());
    LONG_PTR reason = 0;
    EXPECT_TRUE(EventQueued(EC_ERRORABORT, &reason));
    // The graph is given another code than the VFW_E_INVALIDMEDIATYPE that Receive returned. The
    // cast takes the event's pointer-sized parameter back to an HRESULT.
    EXPECT_EQ(VFW_E_TYPE_NOT_ACCEPTED, static_cast<HRESULT>(reason));

    // A flush starts the stream afresh.
    ASSERT_EQ(S_OK, CopyIn()->BeginFlush());
    ASSERT_EQ(S_OK, CopyIn()->EndFlush());
    EXPECT_EQ(S_OK, ReceiveOne());
}

TEST_F(MemInputPinContractTest, SeveralSamplesAtOnceStopAtTheFirstRefusal)
{
    ComPtr<IMediaSample> first = NewSample();
    ComPtr<IMediaSample> second = NewSample();
    ASSERT_TRUE(first && second);
    IMediaSample* samples[] = {first.Get(), second.Get()};
    // Starts at 99, so the 0 below proves that the call wrote the count even though it refused the
    // first sample.
    long processed = 99;
    EXPECT_EQ(VFW_E_WRONG_STATE, m_input->ReceiveMultiple(samples, 2, &processed));
    EXPECT_EQ(0, processed);

    ASSERT_EQ(S_OK, m_graph.Pause());
    ASSERT_TRUE(WaitUntil([&] { return m_sink->EndOfStreamCount() == 1; }, 5000));
    // Without the flush both samples would be rejected because the source's stream has ended.
    ASSERT_EQ(S_OK, CopyIn()->BeginFlush());
    ASSERT_EQ(S_OK, CopyIn()->EndFlush());
    // The same two samples serve again, since the refused call left them with the test.
    EXPECT_EQ(S_OK, m_input->ReceiveMultiple(samples, 2, &processed));
    EXPECT_EQ(2, processed);
    EXPECT_EQ(2u, m_sink->Samples().size());
}

TEST_F(MemInputPinContractTest, AllocatorAnswersAndBlocking)
{
    ComPtr<IMemInputPin> sinkInput;
    ASSERT_EQ(S_OK, SinkIn()->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(sinkInput.Receive())));
    ALLOCATOR_PROPERTIES props = {};
    // S_OK from ReceiveCanBlock means that Receive may block, and E_NOTIMPL that the pin states no
    // allocator requirements. Neither answer needs a running graph.
    const ContractCase cases[] = {
        {"ReceiveCanBlock of the transform", [&] { return m_input->ReceiveCanBlock(); }, S_OK},
        {"ReceiveCanBlock of the renderer", [&] { return sinkInput->ReceiveCanBlock(); }, S_OK},
        {"GetAllocatorRequirements", [&] { return m_input->GetAllocatorRequirements(&props); }, E_NOTIMPL},
    };
    ExpectAnswers(cases);
    ExpectMemInputPointerAnswers(m_input.Get());
}

} // namespace
