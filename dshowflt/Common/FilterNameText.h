// A filter's name handed out as a new string (IKMAVBase::GetFilterName, IKMMCommon's name).
#pragma once

#include <streams.h>

// *pName becomes a new BSTR of the name: E_POINTER for no pName, E_OUTOFMEMORY when the string
// could not be made (*pName NULL).
HRESULT K_FilterNameText(LPCWSTR name, BSTR* pName);
