// The input pin of a CTransformFilter: forwards connection and streaming to the filter.
#pragma once

#include "CBaseInputPin.h"

class CTransformFilter;

class CTransformInputPin : public CBaseInputPin
{
public:
    CTransformInputPin(LPCTSTR pObjectName, CTransformFilter* pTransformFilter, HRESULT* phr, LPCWSTR pName);

    STDMETHODIMP QueryId(LPWSTR* Id) override;

    HRESULT CheckConnect(IPin* pPin) override;
    HRESULT BreakConnect() override;
    HRESULT CompleteConnect(IPin* pReceivePin) override;
    HRESULT CheckMediaType(const CMediaType* mtIn) override;
    HRESULT SetMediaType(const CMediaType* mt) override;
    // Adds the demand for a connected output pin; without one the answer is VFW_E_NOT_CONNECTED.
    HRESULT CheckStreaming() override;

    // Serialised with EndOfStream by the receive lock, so the end of the stream cannot overtake a
    // sample in progress.
    STDMETHODIMP Receive(IMediaSample* pSample) override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    STDMETHODIMP NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate) override;

protected:
    // Stored without an added reference, so the filter must outlive the pin.
    CTransformFilter* m_pTransformFilter;
};
