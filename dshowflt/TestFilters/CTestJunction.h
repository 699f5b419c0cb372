// Test junction: a filter with a chosen number of input and output pins that copies every sample
// arriving at any input to each connected output. One input and two outputs split a stream as a
// tee does, two inputs and one output merge two streams, one of each passes a stream on. Every
// input takes the type of the inputs already connected and the outputs offer it; the end of the
// stream goes on once each connected input has ended. Each pin counts the connection and
// disconnection calls it answers, so a test sees how often the graph was rebuilt around it.
#pragma once

#include <streams.h>

#include <vector>

class CTestJunctionInputPin;
class CTestJunctionOutputPin;

class CTestJunction : public CBaseFilter
{
public:
    // A junction with one reference for the caller, or NULL.
    static CTestJunction* Create(int inputs, int outputs);
    ~CTestJunction() override;

    // The inputs first ("In0", "In1", ...), then the outputs ("Out0", ...).
    int GetPinCount() override;
    CBasePin* GetPin(int n) override;

    IBaseFilter* Filter() { return this; }
    // The calls pin n answered since the junction was made or the counts were reset:
    // ReceiveConnection on an input, Connect on an output; Disconnect on either.
    LONG ConnectCalls(int n) const;
    LONG DisconnectCalls(int n) const;
    void ResetCounts();

private:
    friend class CTestJunctionInputPin;
    friend class CTestJunctionOutputPin;

    CTestJunction(int inputs, int outputs, HRESULT* phr);

    // The type of the first connected input other than `except`, or NULL (under the state lock).
    const CMediaType* InputType(const CTestJunctionInputPin* except) const;
    // The buffer size of the first connected input's allocator, 0 when there is none.
    long InputBufferSize() const;
    // Streaming, under the receive lock: a copy of the sample to each connected output, and the
    // end of the stream once every connected input has ended.
    HRESULT DeliverToOutputs(IMediaSample* pSample);
    HRESULT InputEnded();
    void BeginFlushOutputs();
    void EndFlushOutputs();
    void CountConnect(int n);
    void CountDisconnect(int n);

    CCritSec m_csFilter;
    CCritSec m_csReceive;
    std::vector<CTestJunctionInputPin*> m_inputs;
    std::vector<CTestJunctionOutputPin*> m_outputs;
    std::vector<LONG> m_connectCalls;
    std::vector<LONG> m_disconnectCalls;
};
