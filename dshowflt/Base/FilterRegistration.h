// Registry work of a filter module: the COM server keys of a class and a filter's entry
// in the DirectShow filter category through IFilterMapper2.
#pragma once

#include "BasePlatform.h"

// HKCR\CLSID\{clsid}: default value the name; InprocServer32: the module path and
// ThreadingModel "Both".
HRESULT AMovieSetupRegisterServer(REFCLSID clsServer, LPCWSTR szDescription, LPCWSTR szFileName);
// Removes HKCR\CLSID\{clsid} with everything below it; S_OK when it was not there.
HRESULT AMovieSetupUnregisterServer(REFCLSID clsServer);
// Registers (TRUE) or unregisters the filter with its merit, pins and media types in the
// DirectShow filters category.
HRESULT RegisterFilterSetup(const AMOVIESETUP_FILTER* psetup, BOOL bRegister);
