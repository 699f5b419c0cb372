/*
 * Samples and ends of stream coming from upstream are passed to the junction's outputs under its
 * receive lock, so inputs fed by different threads take turns. A flush does not take that lock
 * here, because a streaming thread may hold it while it is blocked downstream. The flag m_ended
 * links EndOfStream to the junction's check of its inputs, and a flush or a new start clears it.
 */
#include "CTestJunctionInputPin.h"

#include "CTestJunction.h"

CTestJunctionInputPin::CTestJunctionInputPin(CTestJunction* pJunction, int index, LPCWSTR name, HRESULT* phr)
    : CBaseInputPin(NAME("Test junction input"), pJunction, &pJunction->m_csFilter, phr, name), m_pJunction(pJunction),
      m_index(index), m_ended(false)
{
}

STDMETHODIMP CTestJunctionInputPin::ReceiveConnection(IPin* pConnector, const AM_MEDIA_TYPE* pmt)
{
    // Counted before the base class decides, so a refused connection counts too.
    m_pJunction->CountConnect(m_index);
    return CBaseInputPin::ReceiveConnection(pConnector, pmt);
}

STDMETHODIMP CTestJunctionInputPin::Disconnect()
{
    m_pJunction->CountDisconnect(m_index);
    return CBaseInputPin::Disconnect();
}

HRESULT CTestJunctionInputPin::CheckMediaType(const CMediaType* pmt)
{
    // The pin leaves itself out, so its own current type does not limit a new one.
    const CMediaType* pOther = m_pJunction->InputType(this);
    return pOther == NULL || *pOther == *pmt ? S_OK : S_FALSE;
}

STDMETHODIMP CTestJunctionInputPin::Receive(IMediaSample* pSample)
{
    CAutoLock lock(&m_pJunction->m_csReceive);
    const HRESULT hr = CBaseInputPin::Receive(pSample);
    if (hr != S_OK)
    {
        return hr;
    }
    return m_pJunction->DeliverToOutputs(pSample);
}

STDMETHODIMP CTestJunctionInputPin::EndOfStream()
{
    CAutoLock lock(&m_pJunction->m_csReceive);
    const HRESULT hr = CheckStreaming();
    if (hr != S_OK)
    {
        return hr;
    }
    // Set before InputEnded, so that this pin already counts as ended there.
    m_ended = true;
    return m_pJunction->InputEnded();
}

STDMETHODIMP CTestJunctionInputPin::BeginFlush()
{
    // The base class goes first, so this pin refuses samples before the outputs flush.
    const HRESULT hr = CBaseInputPin::BeginFlush();
    m_pJunction->BeginFlushOutputs();
    return hr;
}

STDMETHODIMP CTestJunctionInputPin::EndFlush()
{
    m_pJunction->EndFlushOutputs();
    m_ended = false;
    return CBaseInputPin::EndFlush();
}

HRESULT CTestJunctionInputPin::Active()
{
    m_ended = false;
    return CBaseInputPin::Active();
}

long CTestJunctionInputPin::BufferSize() const
{
    ALLOCATOR_PROPERTIES props = {};
    if (m_pAllocator == NULL || FAILED(m_pAllocator->GetProperties(&props)))
    {
        return 0;
    }
    return props.cbBuffer;
}
