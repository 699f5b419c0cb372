// Enumerates a pin's preferred media types (CBasePin::GetMediaType from position 0); each type
// handed out is a new task-memory media type the caller frees with DeleteMediaType.
// VFW_E_ENUM_OUT_OF_SYNC once the pin's types changed.
#pragma once

#include "CEnumItems.h"

class CBasePin;

class CEnumMediaTypes final
    : public CEnumItems<CEnumMediaTypes, IEnumMediaTypes, &IID_IEnumMediaTypes, CBasePin, AM_MEDIA_TYPE*>
{
public:
    CEnumMediaTypes(CBasePin* pPin, const CEnumMediaTypes* pEnumMediaTypes);

private:
    friend class CEnumItems<CEnumMediaTypes, IEnumMediaTypes, &IID_IEnumMediaTypes, CBasePin, AM_MEDIA_TYPE*>;

    static LONG Version(CBasePin* pPin);
    static HRESULT TakeItem(CBasePin* pPin, int position, AM_MEDIA_TYPE** ppmt);
    static void FreeItem(AM_MEDIA_TYPE* pmt);
};
