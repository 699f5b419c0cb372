#include "StandInClassFactory.h"

StandInClassFactory::~StandInClassFactory()
{
    if (m_cookie != 0)
    {
        CoRevokeClassObject(m_cookie);
    }
}

HRESULT STDMETHODCALLTYPE StandInClassFactory::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv == nullptr)
    {
        return E_POINTER;
    }
    if (riid == IID_IUnknown || riid == IID_IClassFactory)
    {
        *ppv = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

void StandInClassFactory::StandIn(REFCLSID clsid)
{
    DWORD cookie = 0;
    if (SUCCEEDED(CoRegisterClassObject(clsid, this, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie)))
    {
        m_cookie = cookie;
    }
}
