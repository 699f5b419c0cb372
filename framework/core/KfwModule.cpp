/*
 * Finds the module from the address of its own function, without raising its reference count.
 */
#include "KfwModule.h"

HINSTANCE KfwGetResourceHandle()
{
    HMODULE module = nullptr;
    ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCSTR>(&KfwGetResourceHandle), &module);
    return module;
}
