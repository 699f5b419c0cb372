/*
 * Creates COM objects from one factory template: CreateInstance calls the template's creation
 * function and returns the requested interface of the new object. Each factory counts its own
 * references and deletes itself at zero, while LockServer changes a count shared by all factories
 * of the module.
 */
#include "CClassFactory.h"

#include "GuardedCall.h"

volatile LONG CClassFactory::s_cLocked = 0;

CClassFactory::CClassFactory(const CFactoryTemplate* pTemplate)
    : CBaseObject(NAME("Class factory")), m_pTemplate(pTemplate), m_cRef(0)
{
}

STDMETHODIMP CClassFactory::QueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IUnknown || riid == IID_IClassFactory)
    {
        *ppv = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = NULL;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CClassFactory::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_cRef));
}

STDMETHODIMP_(ULONG) CClassFactory::Release()
{
    const LONG cRef = InterlockedDecrement(&m_cRef);
    if (cRef == 0)
    {
        delete this;
    }
    return static_cast<ULONG>(cRef);
}

STDMETHODIMP CClassFactory::CreateInstance(LPUNKNOWN pUnkOuter, REFIID riid, void** pv)
{
    CheckPointer(pv, E_POINTER);
    *pv = NULL;
    // An aggregated object hands out only its inner IUnknown.
    if (pUnkOuter != NULL && !IsEqualIID(riid, IID_IUnknown))
    {
        return CLASS_E_NOAGGREGATION;
    }
    return GuardedCall([&]() -> HRESULT {
        HRESULT hr = S_OK;
        CUnknown* pObj = m_pTemplate->CreateInstance(pUnkOuter, &hr);
        if (pObj == NULL)
        {
            // A creation function may return NULL without setting an error; that becomes
            // E_OUTOFMEMORY, so success is never reported without an object.
            return FAILED(hr) ? hr : E_OUTOFMEMORY;
        }
        if (FAILED(hr))
        {
            delete pObj;
            return hr;
        }
        // This temporary reference keeps the object alive during the query. If the query fails,
        // the release below drops the last reference; if it succeeds, the caller's own reference
        // remains.
        pObj->NonDelegatingAddRef();
        hr = pObj->NonDelegatingQueryInterface(riid, pv);
        pObj->NonDelegatingRelease();
        return hr;
    });
}

STDMETHODIMP CClassFactory::LockServer(BOOL fLock)
{
    if (fLock)
    {
        InterlockedIncrement(&s_cLocked);
    }
    else
    {
        InterlockedDecrement(&s_cLocked);
    }
    return S_OK;
}
