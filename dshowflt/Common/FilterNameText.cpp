/*
 * Copies the name into a BSTR that the caller frees with SysFreeString.
 */
#include "FilterNameText.h"

HRESULT K_FilterNameText(LPCWSTR name, BSTR* pName)
{
    CheckPointer(pName, E_POINTER);
    *pName = SysAllocString(name);
    return *pName != NULL ? S_OK : E_OUTOFMEMORY;
}
