/*
 * Lists a filter's pins by direction and answers questions about them: whether one is connected,
 * which is free, and which type it prefers. The searches build on FilterPins, which works on a
 * finished list rather than a live enumeration.
 */
#include "GraphPins.h"

#include "ComPtr.h"

std::vector<ComPtr<IPin>> FilterPins(IBaseFilter* pFilter, PIN_DIRECTION direction, HRESULT* pResult)
{
    std::vector<ComPtr<IPin>> result;
    ComPtr<IEnumPins> pins;
    const HRESULT hr = pFilter->EnumPins(pins.Receive());
    if (pResult != NULL)
    {
        *pResult = hr;
    }
    if (FAILED(hr))
    {
        return result;
    }
    ComPtr<IPin> pin;
    while (pins->Next(1, pin.Receive(), NULL) == S_OK)
    {
        PIN_DIRECTION pinDirection;
        // A pin that cannot tell its direction is left out.
        if (SUCCEEDED(pin->QueryDirection(&pinDirection)) && pinDirection == direction)
        {
            result.push_back(pin);
        }
    }
    return result;
}

bool IsPinConnected(IPin* pPin)
{
    ComPtr<IPin> peer;
    return SUCCEEDED(pPin->ConnectedTo(peer.Receive()));
}

bool HasConnectedInput(IBaseFilter* pFilter)
{
    for (const ComPtr<IPin>& pin : FilterPins(pFilter, PINDIR_INPUT))
    {
        if (IsPinConnected(pin.Get()))
        {
            return true;
        }
    }
    return false;
}

HRESULT FindFreePin(IBaseFilter* pFilter, PIN_DIRECTION direction, IPin** ppPin)
{
    *ppPin = NULL;
    HRESULT hr = S_OK;
    for (const ComPtr<IPin>& pin : FilterPins(pFilter, direction, &hr))
    {
        ComPtr<IPin> peer;
        // Only this exact code marks a free pin; one that fails in another way is passed over.
        if (pin->ConnectedTo(peer.Receive()) == VFW_E_NOT_CONNECTED)
        {
            return pin.CopyTo(ppPin);
        }
    }
    // Keeps a filter whose pins could not be listed apart from one that has no free pin.
    return FAILED(hr) ? hr : VFW_E_NOT_FOUND;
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
    // The assignment copies the format block as well, so the enumerator's own type can be freed
    // right after.
    type = *pType;
    DeleteMediaType(pType);
    return S_OK;
}
