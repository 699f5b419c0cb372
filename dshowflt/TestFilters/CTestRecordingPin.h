// The input pin of a CTestRecordingSink: checks the type against the sink's, hands every
// sample and the end of the stream to the sink.
#pragma once

#include <streams.h>

class CTestRecordingSink;

class CTestRecordingPin : public CBaseInputPin {
public:
    CTestRecordingPin(CTestRecordingSink *pSink, HRESULT *phr);

    HRESULT CheckMediaType(const CMediaType *pmt) override;
    STDMETHODIMP Receive(IMediaSample *pSample) override;
    STDMETHODIMP EndOfStream() override;

private:
    CTestRecordingSink *m_pSink;
};
