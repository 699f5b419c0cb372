// The exported entry points of a filter module described by its g_FilterModule: compiled into
// each such module (kmm_filter_module), so that every module registers and loads the same way.
#include <streams.h>

#include "FilterModuleRegistration.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID pv)
{
    return DllEntryPoint(hInstance, dwReason, pv);
}

STDAPI DllRegisterServer()
{
    return RegisterFilterModule(g_FilterModule);
}

STDAPI DllUnregisterServer()
{
    return UnregisterFilterModule(g_FilterModule);
}
