#include "GraphPins.h"

#include "ComPtr.h"

HRESULT FindFreePin(IBaseFilter* pFilter, PIN_DIRECTION direction, IPin** ppPin)
{
    *ppPin = NULL;
    ComPtr<IEnumPins> pins;
    HRESULT hr = pFilter->EnumPins(pins.Receive());
    if (FAILED(hr))
    {
        return hr;
    }
    ComPtr<IPin> pin;
    while (pins->Next(1, pin.Receive(), NULL) == S_OK)
    {
        PIN_DIRECTION pinDirection;
        ComPtr<IPin> peer;
        if (SUCCEEDED(pin->QueryDirection(&pinDirection)) && pinDirection == direction &&
            pin->ConnectedTo(peer.Receive()) == VFW_E_NOT_CONNECTED)
        {
            *ppPin = pin.Detach();
            return S_OK;
        }
    }
    return VFW_E_NOT_FOUND;
}

HRESULT PreferredType(IPin* pPin, CMediaType& type)
{
    ComPtr<IEnumMediaTypes> types;
    HRESULT hr = pPin->EnumMediaTypes(types.Receive());
    if (FAILED(hr))
    {
        return hr;
    }
    AM_MEDIA_TYPE* pType = NULL;
    if (types->Next(1, &pType, NULL) != S_OK || pType == NULL)
    {
        return VFW_E_NO_ACCEPTABLE_TYPES;
    }
    type = *pType;
    DeleteMediaType(pType);
    return S_OK;
}
