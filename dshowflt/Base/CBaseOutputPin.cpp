/*
 * Turns a connection into a sample path. During connection CheckConnect obtains the peer's
 * IMemInputPin, and CompleteConnect then has DecideAllocator fill m_pAllocator; BreakConnect gives
 * both up again. While streaming, Active must commit the allocator before GetDeliveryBuffer can
 * hand out samples, which Deliver passes to the peer's Receive. End of stream, flushes and new
 * segments go to the peer through m_Connected, the IPin held by the base class.
 */
#include "CBaseOutputPin.h"

CBaseOutputPin::CBaseOutputPin(LPCTSTR pObjectName, CBaseFilter* pFilter, CCritSec* pLock, HRESULT* phr, LPCWSTR pName)
    : CBasePin(pObjectName, pFilter, pLock, phr, pName, PINDIR_OUTPUT), m_pAllocator(NULL), m_pInputPin(NULL)
{
}

CBaseOutputPin::~CBaseOutputPin()
{
    if (m_pAllocator != NULL)
    {
        m_pAllocator->Release();
    }
    if (m_pInputPin != NULL)
    {
        m_pInputPin->Release();
    }
}

// Relies on CheckConnect having set m_pInputPin earlier in the same attempt. A failure returned
// here makes the base class undo the connection.
HRESULT CBaseOutputPin::CompleteConnect(IPin*)
{
    return DecideAllocator(m_pInputPin, &m_pAllocator);
}

HRESULT CBaseOutputPin::CheckConnect(IPin* pPin)
{
    const HRESULT hr = CBasePin::CheckConnect(pPin);
    if (FAILED(hr))
    {
        return hr;
    }
    // CheckConnect runs once for every media type tried, so an interface kept from an earlier
    // attempt is released before the pointer is overwritten.
    if (m_pInputPin != NULL)
    {
        m_pInputPin->Release();
        m_pInputPin = NULL;
    }
    if (FAILED(pPin->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&m_pInputPin))))
    {
        m_pInputPin = NULL;
        return E_NOINTERFACE;
    }
    return S_OK;
}

HRESULT CBaseOutputPin::BreakConnect()
{
    if (m_pAllocator != NULL)
    {
        // Decommit comes before the release because the peer may still hold the allocator. If it
        // fails, both pointers stay set and DisconnectInternal keeps the pin connected.
        const HRESULT hr = m_pAllocator->Decommit();
        if (FAILED(hr))
        {
            return hr;
        }
        m_pAllocator->Release();
        m_pAllocator = NULL;
    }
    if (m_pInputPin != NULL)
    {
        m_pInputPin->Release();
        m_pInputPin = NULL;
    }
    return S_OK;
}

HRESULT CBaseOutputPin::InitAllocator(IMemAllocator** ppAlloc)
{
    return CoCreateInstance(CLSID_MemoryAllocator, NULL, CLSCTX_INPROC_SERVER, IID_IMemAllocator,
                            reinterpret_cast<void**>(ppAlloc));
}

HRESULT CBaseOutputPin::DecideAllocator(IMemInputPin* pPin, IMemAllocator** ppAlloc)
{
    CheckPointer(pPin, E_POINTER);
    CheckPointer(ppAlloc, E_POINTER);
    if (*ppAlloc != NULL)
    {
        (*ppAlloc)->Release();
        *ppAlloc = NULL;
    }

    ALLOCATOR_PROPERTIES prop;
    ZeroMemory(&prop, sizeof(prop));
    // The result is ignored: a peer that fills in nothing leaves zeros, and an alignment of 0 then
    // becomes 1.
    pPin->GetAllocatorRequirements(&prop);
    if (prop.cbAlign == 0)
    {
        prop.cbAlign = 1;
    }

    // The downstream pin's allocator first.
    HRESULT hr = pPin->GetAllocator(ppAlloc);
    // An allocator counts as agreed only once DecideBufferSize has sized it and the peer has
    // accepted it through NotifyAllocator, in that order.
    if (SUCCEEDED(hr))
    {
        hr = DecideBufferSize(*ppAlloc, &prop);
        if (SUCCEEDED(hr))
        {
            hr = pPin->NotifyAllocator(*ppAlloc, FALSE);
            if (SUCCEEDED(hr))
            {
                return S_OK;
            }
        }
    }
    // Drops the refused allocator and clears the pointer, so that InitAllocator can store a new
    // one without losing a reference.
    if (*ppAlloc != NULL)
    {
        (*ppAlloc)->Release();
        *ppAlloc = NULL;
    }

    // Then one of our own.
    hr = InitAllocator(ppAlloc);
    if (SUCCEEDED(hr))
    {
        hr = DecideBufferSize(*ppAlloc, &prop);
        if (SUCCEEDED(hr))
        {
            hr = pPin->NotifyAllocator(*ppAlloc, FALSE);
            if (SUCCEEDED(hr))
            {
                return S_OK;
            }
        }
    }
    if (*ppAlloc != NULL)
    {
        (*ppAlloc)->Release();
        *ppAlloc = NULL;
    }
    // Reports the failure of the second round; the reason the peer's allocator was turned down is
    // not kept.
    return hr;
}

HRESULT CBaseOutputPin::GetDeliveryBuffer(IMediaSample** ppSample, REFERENCE_TIME* pStartTime, REFERENCE_TIME* pEndTime,
                                          DWORD dwFlags)
{
    CheckPointer(ppSample, E_POINTER);
    if (m_pAllocator == NULL)
    {
        *ppSample = NULL;
        return E_NOINTERFACE;
    }
    return m_pAllocator->GetBuffer(ppSample, pStartTime, pEndTime, dwFlags);
}

HRESULT CBaseOutputPin::Deliver(IMediaSample* pSample)
{
    if (m_pInputPin == NULL)
    {
        return VFW_E_NOT_CONNECTED;
    }
    return m_pInputPin->Receive(pSample);
}

HRESULT CBaseOutputPin::DeliverEndOfStream()
{
    if (m_Connected == NULL)
    {
        return VFW_E_NOT_CONNECTED;
    }
    return m_Connected->EndOfStream();
}

HRESULT CBaseOutputPin::DeliverBeginFlush()
{
    if (m_Connected == NULL)
    {
        return VFW_E_NOT_CONNECTED;
    }
    return m_Connected->BeginFlush();
}

HRESULT CBaseOutputPin::DeliverEndFlush()
{
    if (m_Connected == NULL)
    {
        return VFW_E_NOT_CONNECTED;
    }
    return m_Connected->EndFlush();
}

HRESULT CBaseOutputPin::DeliverNewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate)
{
    if (m_Connected == NULL)
    {
        return VFW_E_NOT_CONNECTED;
    }
    return m_Connected->NewSegment(tStart, tStop, dRate);
}

HRESULT CBaseOutputPin::Active()
{
    if (m_pAllocator == NULL)
    {
        return VFW_E_NO_ALLOCATOR;
    }
    return m_pAllocator->Commit();
}

// The run-time error mark is cleared first, so it goes even when there is no allocator and the
// call fails.
HRESULT CBaseOutputPin::Inactive()
{
    m_bRunTimeError = false;
    if (m_pAllocator == NULL)
    {
        return VFW_E_NO_ALLOCATOR;
    }
    return m_pAllocator->Decommit();
}

STDMETHODIMP CBaseOutputPin::EndOfStream()
{
    return E_UNEXPECTED;
}

STDMETHODIMP CBaseOutputPin::BeginFlush()
{
    return E_UNEXPECTED;
}

STDMETHODIMP CBaseOutputPin::EndFlush()
{
    return E_UNEXPECTED;
}
