/*
 * Finds out whether a filter delivers sound by walking its output pins and the media types they
 * offer, and serves such an answer over COM as a flag fixed at construction.
 */
#include "CDeviceInfo.h"

#include "ComPtr.h"

CDeviceInfo::CDeviceInfo(bool hasAudio) : CUnknown(TEXT("Vexora device information"), NULL), m_hasAudio(hasAudio)
{
}

STDMETHODIMP CDeviceInfo::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    // Both IDs get the same pointer, so late-bound callers reach the same object.
    if (riid == IID_IVexoraDeviceInfo || riid == IID_IDispatch)
    {
        return GetInterface(static_cast<IVexoraDeviceInfo*>(this), ppv);
    }
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CDeviceInfo::get_HasAudio(VARIANT_BOOL* pHasAudio)
{
    CheckPointer(pHasAudio, E_POINTER);
    *pHasAudio = m_hasAudio ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

namespace {

bool PinOffersAudio(IPin* pPin)
{
    ComPtr<IEnumMediaTypes> types;
    if (FAILED(pPin->EnumMediaTypes(types.Receive())) || !types)
    {
        return false;
    }
    AM_MEDIA_TYPE* pType = NULL;
    bool audio = false;
    while (!audio && types->Next(1, &pType, NULL) == S_OK)
    {
        // Only the major type counts, so PCM and compressed sound both match. The result is taken
        // before the type is freed, as each one fetched must be, even the match that ends the
        // loop.
        audio = pType->majortype == MEDIATYPE_Audio;
        DeleteMediaType(pType);
    }
    return audio;
}

} // namespace

bool FilterHasAudioOutput(IBaseFilter* pFilter)
{
    ComPtr<IEnumPins> pins;
    // A null filter or a failed enumeration counts as no sound.
    if (pFilter == NULL || FAILED(pFilter->EnumPins(pins.Receive())) || !pins)
    {
        return false;
    }
    ComPtr<IPin> pin;
    while (pins->Next(1, pin.Receive(), NULL) == S_OK)
    {
        PIN_DIRECTION direction;
        if (SUCCEEDED(pin->QueryDirection(&direction)) && direction == PINDIR_OUTPUT && PinOffersAudio(pin.Get()))
        {
            return true;
        }
    }
    return false;
}
