/*
 * Makes the output side depend on the input side: connecting, checking a type and listing types
 * all need a connected input pin, because output types are judged against the current input type.
 * The filter's hooks run before the base pin's connection steps, but after the base has taken a
 * new media type. Quality messages and seeking requests travel the other way, through the input
 * pin.
 */
#include "CTransformOutputPin.h"

#include "CPosPassThru.h"
#include "CTransformFilter.h"
#include "CTransformInputPin.h"
#include "GuardedCall.h"

CTransformOutputPin::CTransformOutputPin(LPCTSTR pObjectName, CTransformFilter* pTransformFilter, HRESULT* phr,
                                         LPCWSTR pName)
    : CBaseOutputPin(pObjectName, pTransformFilter, &pTransformFilter->m_csFilter, phr, pName), m_pPosition(NULL),
      m_pTransformFilter(pTransformFilter)
{
}

CTransformOutputPin::~CTransformOutputPin()
{
    // Still NULL if no client ever asked for a seeking interface.
    if (m_pPosition != NULL)
    {
        m_pPosition->Release();
    }
}

STDMETHODIMP CTransformOutputPin::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IMediaPosition || riid == IID_IMediaSeeking)
    {
        // Made once and kept until the destructor, so both interfaces and later requests are
        // answered by the same object.
        if (m_pPosition == NULL)
        {
            // GetOwner() is passed as the outer unknown, so the helper is aggregated and shares
            // the pin's identity. A failure leaves no helper behind the request, and the caller
            // gets a NULL pointer.
            const HRESULT hr =
                CreatePosPassThru(GetOwner(), FALSE, static_cast<IPin*>(m_pTransformFilter->m_pInput), &m_pPosition);
            if (FAILED(hr))
            {
                *ppv = NULL;
                return hr;
            }
        }
        return m_pPosition->QueryInterface(riid, ppv);
    }
    return CBaseOutputPin::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CTransformOutputPin::QueryId(LPWSTR* Id)
{
    return CopyPinId(L"Out", Id);
}

HRESULT CTransformOutputPin::CheckConnect(IPin* pPin)
{
    CTransformInputPin* pInput = m_pTransformFilter->m_pInput;
    // The input must be connected first; otherwise there is no input type from which to derive an
    // output.
    if (pInput == NULL || !pInput->IsConnected())
    {
        return E_UNEXPECTED;
    }
    const HRESULT hr = m_pTransformFilter->CheckConnect(PINDIR_OUTPUT, pPin);
    if (FAILED(hr))
    {
        return hr;
    }
    return CBaseOutputPin::CheckConnect(pPin);
}

HRESULT CTransformOutputPin::BreakConnect()
{
    m_pTransformFilter->BreakConnect(PINDIR_OUTPUT);
    return CBaseOutputPin::BreakConnect();
}

HRESULT CTransformOutputPin::CompleteConnect(IPin* pReceivePin)
{
    const HRESULT hr = m_pTransformFilter->CompleteConnect(PINDIR_OUTPUT, pReceivePin);
    if (FAILED(hr))
    {
        return hr;
    }
    return CBaseOutputPin::CompleteConnect(pReceivePin);
}

HRESULT CTransformOutputPin::CheckMediaType(const CMediaType* mtOut)
{
    CTransformInputPin* pInput = m_pTransformFilter->m_pInput;
    if (pInput == NULL || !pInput->IsConnected())
    {
        return E_INVALIDARG;
    }
    // The proposed type is tested against the input type in force now, not against a list of
    // types.
    return m_pTransformFilter->CheckTransform(&pInput->CurrentMediaType(), mtOut);
}

HRESULT CTransformOutputPin::SetMediaType(const CMediaType* pmt)
{
    const HRESULT hr = CBasePin::SetMediaType(pmt);
    if (FAILED(hr))
    {
        return hr;
    }
    return m_pTransformFilter->SetMediaType(PINDIR_OUTPUT, pmt);
}

HRESULT CTransformOutputPin::DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProp)
{
    return m_pTransformFilter->DecideBufferSize(pAlloc, pProp);
}

HRESULT CTransformOutputPin::GetMediaType(int iPosition, CMediaType* pMediaType)
{
    CTransformInputPin* pInput = m_pTransformFilter->m_pInput;
    if (pInput == NULL || !pInput->IsConnected())
    {
        // Without an input the list is simply empty: this is a success code that ends the
        // enumeration, not an error.
        return VFW_S_NO_MORE_ITEMS;
    }
    return m_pTransformFilter->GetMediaType(iPosition, pMediaType);
}

STDMETHODIMP CTransformOutputPin::Notify(IBaseFilter*, Quality q)
{
    return GuardedCall([&]() -> HRESULT {
        const HRESULT hr = m_pTransformFilter->AlterQuality(q);
        // Only S_FALSE sends the message on; S_OK means the filter dealt with it, and a failure is
        // returned to the sender.
        if (hr != S_FALSE)
        {
            return hr;
        }
        return m_pTransformFilter->m_pInput->PassNotify(q);
    });
}
