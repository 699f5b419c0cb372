// The DllMain of a module that does nothing at load and unload but the base classes' own
// (DllEntryPoint): an object (dsbase_dll_main) linked into each such module.
#include "DllEntry.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID pv)
{
    return DllEntryPoint(hInstance, dwReason, pv);
}
