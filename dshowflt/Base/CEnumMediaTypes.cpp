#include "CEnumMediaTypes.h"

#include <new>

#include "CBasePin.h"
#include "GuardedCall.h"
#include "MediaTypeFunctions.h"

CEnumMediaTypes::CEnumMediaTypes(CBasePin* pPin, const CEnumMediaTypes* pEnumMediaTypes)
    : m_Position(0), m_pPin(pPin), m_Version(0), m_cRef(1)
{
    m_pPin->AddRef();
    if (pEnumMediaTypes != NULL)
    {
        m_Position = pEnumMediaTypes->m_Position;
        m_Version = pEnumMediaTypes->m_Version;
    }
    else
    {
        m_Version = m_pPin->GetMediaTypeVersion();
    }
}

CEnumMediaTypes::~CEnumMediaTypes()
{
    m_pPin->Release();
}

STDMETHODIMP CEnumMediaTypes::QueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IEnumMediaTypes || riid == IID_IUnknown)
    {
        *ppv = static_cast<IEnumMediaTypes*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = NULL;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CEnumMediaTypes::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_cRef));
}

STDMETHODIMP_(ULONG) CEnumMediaTypes::Release()
{
    const LONG cRef = InterlockedDecrement(&m_cRef);
    if (cRef == 0)
    {
        delete this;
    }
    return static_cast<ULONG>(cRef);
}

BOOL CEnumMediaTypes::AreWeOutOfSync() const
{
    return m_pPin->GetMediaTypeVersion() != m_Version;
}

STDMETHODIMP CEnumMediaTypes::Next(ULONG cMediaTypes, AM_MEDIA_TYPE** ppMediaTypes, ULONG* pcFetched)
{
    CheckPointer(ppMediaTypes, E_POINTER);
    if (pcFetched == NULL && cMediaTypes > 1)
    {
        return E_INVALIDARG;
    }
    return GuardedCall([&]() -> HRESULT {
        if (pcFetched != NULL)
        {
            *pcFetched = 0;
        }
        if (AreWeOutOfSync())
        {
            return VFW_E_ENUM_OUT_OF_SYNC;
        }
        ULONG fetched = 0;
        while (fetched < cMediaTypes)
        {
            CMediaType cmt;
            if (m_pPin->GetMediaType(m_Position, &cmt) != S_OK)
            {
                break;
            }
            m_Position++;
            AM_MEDIA_TYPE* pmt = CreateMediaType(&cmt);
            if (pmt == NULL)
            {
                break;
            }
            ppMediaTypes[fetched++] = pmt;
        }
        if (pcFetched != NULL)
        {
            *pcFetched = fetched;
        }
        return fetched == cMediaTypes ? S_OK : S_FALSE;
    });
}

STDMETHODIMP CEnumMediaTypes::Skip(ULONG cMediaTypes)
{
    return GuardedCall([&]() -> HRESULT {
        if (AreWeOutOfSync())
        {
            return VFW_E_ENUM_OUT_OF_SYNC;
        }
        for (; cMediaTypes > 0; cMediaTypes--)
        {
            CMediaType cmt;
            if (m_pPin->GetMediaType(m_Position, &cmt) != S_OK)
            {
                return S_FALSE;
            }
            m_Position++;
        }
        return S_OK;
    });
}

STDMETHODIMP CEnumMediaTypes::Reset()
{
    m_Position = 0;
    m_Version = m_pPin->GetMediaTypeVersion();
    return S_OK;
}

STDMETHODIMP CEnumMediaTypes::Clone(IEnumMediaTypes** ppEnum)
{
    CheckPointer(ppEnum, E_POINTER);
    if (AreWeOutOfSync())
    {
        *ppEnum = NULL;
        return VFW_E_ENUM_OUT_OF_SYNC;
    }
    *ppEnum = new (std::nothrow) CEnumMediaTypes(m_pPin, this);
    return *ppEnum != NULL ? S_OK : E_OUTOFMEMORY;
}
