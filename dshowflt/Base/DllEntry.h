// The COM server entry points of a filter module, over its g_Templates table. The module's
// DllMain calls DllEntryPoint first; its .def file exports DllGetClassObject and
// DllCanUnloadNow.
#pragma once

#include "BasePlatform.h"

// Keeps the module handle (g_hInst) and runs the templates' initialisation routines.
BOOL WINAPI DllEntryPoint(HINSTANCE hInstance, ULONG ulReason, LPVOID pv);

STDAPI DllGetClassObject(REFCLSID rClsID, REFIID riid, void** pv);
STDAPI DllCanUnloadNow();

// Registers (TRUE) or unregisters every class of g_Templates as an in-process server
// (ThreadingModel "Both") and every filter with setup data through IFilterMapper2.
STDAPI AMovieDllRegisterServer2(BOOL bRegister);
