// The input pin "XForm In" of CCodecTransformFilter: connection goes through
// the filter, samples are received under the filter's receive lock.
#pragma once

#include <streams.h>

class CCodecTransformFilter;

class CCodecTransformInputPin : public CBaseInputPin
{
public:
    CCodecTransformInputPin(CCodecTransformFilter* pFilter, HRESULT* phr);

    STDMETHODIMP QueryId(LPWSTR* Id) override;

    HRESULT CheckConnect(IPin* pPin) override;
    HRESULT BreakConnect() override;
    HRESULT CompleteConnect(IPin* pReceivePin) override;
    HRESULT CheckMediaType(const CMediaType* pmt) override;
    HRESULT SetMediaType(const CMediaType* pmt) override;
    HRESULT CheckStreaming() override;

    STDMETHODIMP Receive(IMediaSample* pSample) override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    STDMETHODIMP NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate) override;

private:
    CCodecTransformFilter* m_pTransformFilter;
};
