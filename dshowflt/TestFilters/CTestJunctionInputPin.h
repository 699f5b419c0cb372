// An input pin of a CTestJunction: takes the type of the junction's other connected inputs (any
// type when none is connected), hands each sample to the junction's outputs and counts the
// connection calls it answers.
#pragma once

#include <streams.h>

class CTestJunction;

class CTestJunctionInputPin : public CBaseInputPin
{
public:
    CTestJunctionInputPin(CTestJunction* pJunction, int index, LPCWSTR name, HRESULT* phr);

    STDMETHODIMP ReceiveConnection(IPin* pConnector, const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP Disconnect() override;
    HRESULT CheckMediaType(const CMediaType* pmt) override;
    STDMETHODIMP Receive(IMediaSample* pSample) override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    HRESULT Active() override;

    // Whether the stream on this pin has ended since it last started or flushed.
    bool Ended() const { return m_ended; }
    // The buffer size of the allocator agreed with upstream, 0 before one was.
    long BufferSize() const;

private:
    CTestJunction* m_pJunction;
    const int m_index;
    bool m_ended;
};
