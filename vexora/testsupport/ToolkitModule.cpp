/*
 * Asks the toolkit module through its export; GetModuleHandleW adds no reference, so asking does
 * not keep the module loaded.
 */
#include "ToolkitModule.h"

HRESULT ToolkitCanUnloadNow()
{
    HMODULE module = GetModuleHandleW(L"Vexora.dll");
    if (module == NULL)
    {
        return E_FAIL;
    }
    typedef HRESULT(STDAPICALLTYPE * CanUnloadNow)();
    const auto canUnloadNow =
        reinterpret_cast<CanUnloadNow>(reinterpret_cast<void*>(GetProcAddress(module, "DllCanUnloadNow")));
    return canUnloadNow != NULL ? canUnloadNow() : E_FAIL;
}
