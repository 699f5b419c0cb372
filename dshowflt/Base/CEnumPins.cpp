#include "CEnumPins.h"

#include "CBaseFilter.h"
#include "CBasePin.h"

CEnumPins::CEnumPins(CBaseFilter* pFilter, const CEnumPins* pEnumPins) : CEnumItems(pFilter, pEnumPins)
{
}

LONG CEnumPins::Version(CBaseFilter* pFilter)
{
    return pFilter->GetPinVersion();
}

HRESULT CEnumPins::TakeItem(CBaseFilter* pFilter, int position, IPin** ppPin)
{
    // A filter that cannot make a pin it counts ends its set there.
    CBasePin* pPin = position < pFilter->GetPinCount() ? pFilter->GetPin(position) : NULL;
    if (pPin == NULL)
    {
        return S_FALSE;
    }
    pPin->AddRef();
    *ppPin = pPin;
    return S_OK;
}

void CEnumPins::FreeItem(IPin* pPin)
{
    pPin->Release();
}
