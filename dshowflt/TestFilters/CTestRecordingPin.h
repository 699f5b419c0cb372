// The input pin of a CTestRecordingSink: checks the type against the sink's, records every
// sample (holding it first in the sink's holding mode) and signals the end of the stream.
#pragma once

#include <streams.h>

class CTestRecordingSink;

class CTestRecordingPin : public CBaseInputPin
{
public:
    CTestRecordingPin(CTestRecordingSink* pSink, HRESULT* phr);

    HRESULT CheckMediaType(const CMediaType* pmt) override;
    HRESULT CompleteConnect(IPin* pReceivePin) override;
    STDMETHODIMP Receive(IMediaSample* pSample) override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    HRESULT Active() override;
    HRESULT Inactive() override;

private:
    CTestRecordingSink* m_pSink;
};
