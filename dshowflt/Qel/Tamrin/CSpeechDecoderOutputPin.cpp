/*
 * Sends seeking queries made on the pin to the filter and leaves the other interfaces to the base
 * pin.
 */
#include "CSpeechDecoderOutputPin.h"

CSpeechDecoderOutputPin::CSpeechDecoderOutputPin(CTransformFilter* pFilter, HRESULT* phr)
    : CTransformOutputPin(NAME("Speech decoder output pin"), pFilter, phr, L"XForm Out")
{
}

STDMETHODIMP CSpeechDecoderOutputPin::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    // Caught before the base class, whose pin would answer with a pass-through object of its own.
    if (riid == IID_IMediaPosition || riid == IID_IMediaSeeking)
    {
        return m_pTransformFilter->NonDelegatingQueryInterface(riid, ppv);
    }
    return CTransformOutputPin::NonDelegatingQueryInterface(riid, ppv);
}
