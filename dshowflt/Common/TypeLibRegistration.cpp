/*
 * Registers a type library from its path, or removes version 1.0 of one by its id. Registering
 * loads the library first, and a failure of either step can be shown in a message box.
 */
#include "TypeLibRegistration.h"

#include <stdio.h>

#include "KovaMessageBox.h"

HRESULT K_RegisterTypeLibrary(LPCWSTR szPath, BOOL bShowErrors)
{
    CheckPointer(szPath, E_POINTER);
    ITypeLib* ptl = NULL;
    HRESULT hr = LoadTypeLib(szPath, &ptl);
    if (SUCCEEDED(hr))
    {
        hr = RegisterTypeLib(ptl, const_cast<LPOLESTR>(szPath), NULL);
        ptl->Release();
    }
    if (FAILED(hr) && bShowErrors)
    {
        char path[MAX_PATH];
        // A path that does not convert into MAX_PATH bytes is shown as empty, so the message still
        // appears.
        if (WideCharToMultiByte(CP_ACP, 0, szPath, -1, path, sizeof(path), NULL, NULL) == 0)
        {
            path[0] = '\0';
        }
        char text[MAX_PATH + 64];
        snprintf(text, sizeof(text), "Failed to register type library: %s", path);
        KovaMessageBox(NULL, text, "Error", MB_OK);
    }
    return hr;
}

HRESULT K_UnRegisterTypeLibrary(REFGUID libid)
{
    BSTR path = NULL;
    const HRESULT hrQuery = QueryPathOfRegTypeLib(libid, 1, 0, 0, &path);
    // Only the query's result matters here; SysFreeString accepts a NULL string.
    SysFreeString(path);
    if (hrQuery == TYPE_E_LIBNOTREGISTERED)
    {
        return S_OK;
    }
    // The shipped 32-bit modules register for 32-bit Windows; the 64-bit build registers
    // and unregisters for its own platform.
#if defined(_WIN64)
    const SYSKIND syskind = SYS_WIN64;
#else
    const SYSKIND syskind = SYS_WIN32;
#endif
    return UnRegisterTypeLib(libid, 1, 0, 0, syskind);
}
