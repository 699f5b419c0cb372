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
