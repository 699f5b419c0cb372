// An input pin of a CFileSinkFilter: passes type checks, samples and end of stream to the
// filter, tagged with the stream the pin feeds.
#pragma once

#include <streams.h>

class CFileSinkFilter;

class CFileSinkInputPin : public CBaseInputPin
{
public:
    CFileSinkInputPin(CFileSinkFilter* pFilter, CCritSec* pLock, HRESULT* phr, LPCWSTR pName);

    HRESULT CheckMediaType(const CMediaType* pmt) override;
    HRESULT CompleteConnect(IPin* pReceivePin) override;
    STDMETHODIMP Receive(IMediaSample* pSample) override;
    STDMETHODIMP EndOfStream() override;

    // The stream this pin writes while the filter runs, or -1 when it writes none.
    int Stream() const { return m_stream; }
    void SetStream(int stream) { m_stream = stream; }

private:
    CFileSinkFilter* m_pSink;
    int m_stream;
};
