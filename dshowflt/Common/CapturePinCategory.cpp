/*
 * Answers property requests for a pin's category. Both functions check the property set before the
 * property id, so a caller can tell an unknown set from an unknown property.
 */
#include "CapturePinCategory.h"

HRESULT K_GetCapturePinCategory(REFGUID guidPropSet, DWORD dwPropID, LPVOID pPropData, DWORD cbPropData,
                                DWORD* pcbReturned)
{
    if (guidPropSet != AMPROPSETID_Pin)
    {
        return E_PROP_SET_UNSUPPORTED;
    }
    if (dwPropID != AMPROPERTY_PIN_CATEGORY)
    {
        return E_PROP_ID_UNSUPPORTED;
    }
    if (pPropData == NULL && pcbReturned == NULL)
    {
        return E_POINTER;
    }
    // Set before the buffer is checked, so the needed size is reported in each case: an 8-byte
    // buffer gets E_UNEXPECTED but *pcbReturned is 16.
    if (pcbReturned != NULL)
    {
        *pcbReturned = sizeof(GUID);
    }
    // Without a buffer this is a size query, which succeeds.
    if (pPropData == NULL)
    {
        return S_OK;
    }
    if (cbPropData < sizeof(GUID))
    {
        return E_UNEXPECTED;
    }
    *static_cast<GUID*>(pPropData) = PIN_CATEGORY_CAPTURE;
    return S_OK;
}

HRESULT K_QueryCapturePinCategory(REFGUID guidPropSet, DWORD dwPropID, DWORD* pTypeSupport)
{
    if (guidPropSet != AMPROPSETID_Pin)
    {
        return E_PROP_SET_UNSUPPORTED;
    }
    if (dwPropID != AMPROPERTY_PIN_CATEGORY)
    {
        return E_PROP_ID_UNSUPPORTED;
    }
    if (pTypeSupport != NULL)
    {
        *pTypeSupport = KSPROPERTY_SUPPORT_GET;
    }
    return S_OK;
}
