/*
 * Hands out a single position object, made by Init, as the seeking interfaces of its owner. Until
 * Init has succeeded, queries for them fall through to CUnknown and the seek start reads as 0.
 * m_csInit covers both the creation and the later reads of the pointer.
 */
#include "CSpeechSeekingPassThru.h"

#include <new>

#include "CSpeechPosPassThru.h"

CSpeechSeekingPassThru::CSpeechSeekingPassThru(LPUNKNOWN pUnk, HRESULT*)
    : CUnknown(NAME("Speech seeking object"), pUnk), m_pPosition(NULL)
{
}

CSpeechSeekingPassThru::~CSpeechSeekingPassThru()
{
    if (m_pPosition != NULL)
    {
        m_pPosition->NonDelegatingRelease();
    }
}

STDMETHODIMP CSpeechSeekingPassThru::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_ISeekingPassThru)
    {
        return GetInterface(static_cast<ISeekingPassThru*>(this), ppv);
    }
    if (riid == IID_IMediaPosition || riid == IID_IMediaSeeking)
    {
        CAutoLock lock(&m_csInit);
        if (m_pPosition != NULL)
        {
            // Non-delegating, since an ordinary query would return to the shared owner and come
            // round again.
            return m_pPosition->NonDelegatingQueryInterface(riid, ppv);
        }
    }
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CSpeechSeekingPassThru::Init(BOOL, IPin* pPin)
{
    CAutoLock lock(&m_csInit);
    if (m_pPosition != NULL)
    {
        return E_FAIL;
    }
    HRESULT hr = S_OK;
    CSpeechPosPassThru* pPosition = new (std::nothrow) CSpeechPosPassThru(GetOwner(), &hr, pPin);
    if (pPosition == NULL)
    {
        return E_OUTOFMEMORY;
    }
    if (FAILED(hr))
    {
        // No reference has been taken yet, so the object is deleted and not released.
        delete pPosition;
        return hr;
    }
    // This reference belongs to the seeking object and is dropped in its destructor.
    pPosition->NonDelegatingAddRef();
    m_pPosition = pPosition;
    return S_OK;
}

LONGLONG CSpeechSeekingPassThru::SeekStart()
{
    CAutoLock lock(&m_csInit);
    return m_pPosition != NULL ? m_pPosition->SeekStart() : 0;
}
