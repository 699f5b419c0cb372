// The registration entry points of a filter module described by its g_FilterModule: compiled
// into each such module (kmm_filter_module, beside dsbase_dll_main), so that every module
// registers the same way.
#include <streams.h>

#include "FilterModuleRegistration.h"

STDAPI DllRegisterServer()
{
    return RegisterFilterModule(g_FilterModule);
}

STDAPI DllUnregisterServer()
{
    return UnregisterFilterModule(g_FilterModule);
}
