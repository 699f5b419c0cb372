// Registration of a module's embedded type library.
#pragma once

#include <streams.h>

// Loads the type library from the path and registers it. On failure, with bShowErrors, tells
// the user "Failed to register type library: <path>". Returns the HRESULT.
HRESULT K_RegisterTypeLibrary(LPCWSTR szPath, BOOL bShowErrors);
// Unregisters version 1.0, locale 0, of the type library for the build's platform; S_OK when it
// was not registered.
HRESULT K_UnRegisterTypeLibrary(REFGUID libid);
