#include "CFileSinkInputPin.h"

#include "CFileSinkFilter.h"

CFileSinkInputPin::CFileSinkInputPin(CFileSinkFilter* pFilter, CCritSec* pLock, HRESULT* phr, LPCWSTR pName)
    : CBaseInputPin(NAME("File sink input"), pFilter, pLock, phr, pName), m_pSink(pFilter), m_stream(-1)
{
}

HRESULT CFileSinkInputPin::CheckMediaType(const CMediaType* pmt)
{
    return m_pSink->CheckInputType(pmt);
}

HRESULT CFileSinkInputPin::CompleteConnect(IPin* pReceivePin)
{
    const HRESULT hr = CBaseInputPin::CompleteConnect(pReceivePin);
    if (SUCCEEDED(hr))
    {
        m_pSink->PinConnected();
    }
    return hr;
}

STDMETHODIMP CFileSinkInputPin::Receive(IMediaSample* pSample)
{
    return GuardedCall([&]() -> HRESULT {
        const HRESULT hr = CBaseInputPin::Receive(pSample);
        if (hr != S_OK)
        {
            return hr;
        }
        return m_pSink->ReceiveSample(this, pSample);
    });
}

STDMETHODIMP CFileSinkInputPin::EndOfStream()
{
    return GuardedCall([&]() -> HRESULT {
        const HRESULT hr = CheckStreaming();
        if (hr != S_OK)
        {
            return hr;
        }
        return m_pSink->EndOfStream(this);
    });
}
