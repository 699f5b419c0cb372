// Enumerates a filter's pins (CBaseFilter::GetPin, 0 up to GetPinCount), each with a reference
// for the caller; VFW_E_ENUM_OUT_OF_SYNC once the filter's pin set changed.
#pragma once

#include "CEnumItems.h"

class CBaseFilter;

class CEnumPins final : public CEnumItems<CEnumPins, IEnumPins, &IID_IEnumPins, CBaseFilter, IPin*>
{
public:
    CEnumPins(CBaseFilter* pFilter, const CEnumPins* pEnumPins);

private:
    friend class CEnumItems<CEnumPins, IEnumPins, &IID_IEnumPins, CBaseFilter, IPin*>;

    static LONG Version(CBaseFilter* pFilter);
    static HRESULT TakeItem(CBaseFilter* pFilter, int position, IPin** ppPin);
    static void FreeItem(IPin* pPin);
};
