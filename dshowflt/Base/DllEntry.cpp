/*
 * Serves COM's requests to a module from the g_Templates table. Loading stores the module handle
 * and then runs the table's initialisation routines, and unloading runs them again with FALSE. A
 * class request finds the first template with a matching class id and wraps it in a class factory.
 */
#include "DllEntry.h"

#include <new>

#include "CClassFactory.h"
#include "CFactoryTemplate.h"
#include "GuardedCall.h"

namespace {

void RunInitRoutines(BOOL bLoading)
{
    for (int i = 0; i < g_cTemplates; i++)
    {
        if (g_Templates[i].m_lpfnInit != NULL)
        {
            g_Templates[i].m_lpfnInit(bLoading, g_Templates[i].m_ClsID);
        }
    }
}

} // namespace

BOOL WINAPI DllEntryPoint(HINSTANCE hInstance, ULONG ulReason, LPVOID)
{
    try
    {
        switch (ulReason)
        {
        case DLL_PROCESS_ATTACH:
            g_hInst = hInstance;
            DisableThreadLibraryCalls(hInstance);
            RunInitRoutines(TRUE);
            break;
        case DLL_PROCESS_DETACH:
            RunInitRoutines(FALSE);
            break;
        default:
            break;
        }
        return TRUE;
    }
    catch (...)
    {
        // On process attach, FALSE makes the load of the module fail.
        return FALSE;
    }
}

STDAPI DllGetClassObject(REFCLSID rClsID, REFIID riid, void** pv)
{
    CheckPointer(pv, E_POINTER);
    *pv = NULL;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IClassFactory))
    {
        return E_NOINTERFACE;
    }
    for (int i = 0; i < g_cTemplates; i++)
    {
        if (g_Templates[i].IsClassID(rClsID))
        {
            CClassFactory* pFactory = new (std::nothrow) CClassFactory(&g_Templates[i]);
            if (pFactory == NULL)
            {
                return E_OUTOFMEMORY;
            }
            // This reference holds the factory during the query; after the Release only the
            // caller's reference, if any, remains.
            pFactory->AddRef();
            const HRESULT hr = pFactory->QueryInterface(riid, pv);
            pFactory->Release();
            return hr;
        }
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

STDAPI DllCanUnloadNow()
{
    return CClassFactory::IsLocked() || CBaseObject::ObjectsActive() > 0 ? S_FALSE : S_OK;
}
