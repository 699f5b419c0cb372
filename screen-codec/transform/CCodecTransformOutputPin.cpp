#include "CCodecTransformOutputPin.h"

#include "CCodecPosPassThru.h"
#include "CCodecTransformFilter.h"

#include <new>

CCodecTransformOutputPin::CCodecTransformOutputPin(CCodecTransformFilter* pFilter, HRESULT* phr)
    : CTransformOutputPin(NAME("Codec transform output pin"), pFilter, phr, L"XForm Out"), m_flowControl(phr)
{
    m_flowControl.SetStopEvent(pFilter->m_stopEvent);
    // The seeking pass-through comes with the pin (after the input pin it passes through), in
    // place of the plain one the transform pin would make on the first request.
    HRESULT hr = S_OK;
    CCodecPosPassThru* pPassThru =
        new (std::nothrow) CCodecPosPassThru(GetOwner(), &hr, pFilter->m_pInput, &pFilter->m_framePosition);
    if (pPassThru == NULL)
    {
        *phr = E_OUTOFMEMORY;
        return;
    }
    if (FAILED(hr))
    {
        delete pPassThru;
        *phr = hr;
        return;
    }
    pPassThru->NonDelegatingQueryInterface(IID_IUnknown, reinterpret_cast<void**>(&m_pPosition));
}

STDMETHODIMP CCodecTransformOutputPin::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IPinFlowControl)
    {
        return GetInterface(static_cast<IPinFlowControl*>(this), ppv);
    }
    if (riid == IID_IAMVideoCompression)
    {
        // A compressor answers it on its output pin too.
        return m_pTransformFilter->GetOwner()->QueryInterface(riid, ppv);
    }
    return CTransformOutputPin::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CCodecTransformOutputPin::Block(DWORD dwBlockFlags, HANDLE hEvent)
{
    return m_flowControl.Block(dwBlockFlags, hEvent);
}

HRESULT CCodecTransformOutputPin::Inactive()
{
    m_flowControl.Unblock();
    return CTransformOutputPin::Inactive();
}
