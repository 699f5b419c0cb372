/*
 * Keeps a module-wide count of live objects and a separate reference count in each one. A new
 * object starts at zero references, so its creator must add one before any release; the release
 * that reaches zero deletes it.
 */
#include "CUnknown.h"

volatile LONG CBaseObject::m_cObjects = 0;

CBaseObject::CBaseObject(LPCTSTR)
{
    InterlockedIncrement(&m_cObjects);
}

CBaseObject::~CBaseObject()
{
    InterlockedDecrement(&m_cObjects);
}

LONG CBaseObject::ObjectsActive()
{
    return m_cObjects;
}

// The cast works because INonDelegatingUnknown declares its three methods in the order of
// IUnknown, so AddRef called through the pointer lands in NonDelegatingAddRef.
CUnknown::CUnknown(LPCTSTR pName, LPUNKNOWN pUnk)
    : CBaseObject(pName), m_cRef(0),
      m_pUnknown(pUnk != NULL ? pUnk : reinterpret_cast<LPUNKNOWN>(static_cast<PNDUNKNOWN>(this)))
{
}

CUnknown::CUnknown(LPCTSTR pName, LPUNKNOWN pUnk, HRESULT*) : CUnknown(pName, pUnk)
{
}

STDMETHODIMP CUnknown::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IUnknown)
    {
        return GetInterface(reinterpret_cast<LPUNKNOWN>(static_cast<PNDUNKNOWN>(this)), ppv);
    }
    *ppv = NULL;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CUnknown::NonDelegatingAddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_cRef));
}

STDMETHODIMP_(ULONG) CUnknown::NonDelegatingRelease()
{
    // The decision uses the returned value, as another thread may change m_cRef before it is read
    // again.
    const LONG cRef = InterlockedDecrement(&m_cRef);
    if (cRef == 0)
    {
        // A destructor that hands out and drops a reference must not delete twice.
        m_cRef = 1;
        delete this;
        return 0;
    }
    return static_cast<ULONG>(cRef);
}

HRESULT GetInterface(LPUNKNOWN pUnk, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    *ppv = pUnk;
    pUnk->AddRef();
    return S_OK;
}

CUnknown* CreatedObject(CUnknown* pObject, HRESULT* phr)
{
    if (pObject == NULL)
    {
        *phr = E_OUTOFMEMORY;
        return NULL;
    }
    if (FAILED(*phr))
    {
        delete pObject;
        return NULL;
    }
    return pObject;
}
