// The IKsPropertySet answers of a capture device's output pin: the pin property set's category,
// read only, is PIN_CATEGORY_CAPTURE; no other property is known. The pin answers Set itself.
#pragma once

#include <streams.h>

HRESULT K_GetCapturePinCategory(REFGUID guidPropSet, DWORD dwPropID, LPVOID pPropData, DWORD cbPropData,
                                DWORD* pcbReturned);
HRESULT K_QueryCapturePinCategory(REFGUID guidPropSet, DWORD dwPropID, DWORD* pTypeSupport);
