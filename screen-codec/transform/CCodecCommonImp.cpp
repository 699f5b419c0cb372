/*
 * Answers property queries about a codec filter's one input pin and one output pin, mostly by
 * passing them on to that filter. Stream types and pin counts are constants and never reach it.
 * Queries that take a pin index accept only 0 and otherwise return E_INVALIDARG. The width, height
 * and bit depth getters all run through VideoValue, which makes the filter call inside
 * GuardedCall.
 */
#include "CCodecCommonImp.h"

namespace {
// Kind of stream on either pin: video.
constexpr LONG kVideoStream = 1;
} // namespace

CCodecCommonImp::CCodecCommonImp(CCodecTransformFilter* pFilter) : m_pCodecFilter(pFilter)
{
}

STDMETHODIMP CCodecCommonImp::get_FilterState(LONG* pVal)
{
    CheckPointer(pVal, E_POINTER);
    return GuardedCall([&]() { return m_pCodecFilter->GetGraphState(pVal); });
}

STDMETHODIMP CCodecCommonImp::get_InputPinStreamType(LONG nPinIndex, LONG* pVal)
{
    // The pointer is tested before the index, so a null pVal gives E_POINTER even when the index
    // is wrong too.
    CheckPointer(pVal, E_POINTER);
    if (nPinIndex != 0)
        return E_INVALIDARG;
    *pVal = kVideoStream;
    return S_OK;
}

STDMETHODIMP CCodecCommonImp::get_OutputPinStreamType(LONG nPinIndex, LONG* pVal)
{
    // Both pins carry video, so the input pin's answer and its argument checks serve here as well.
    return get_InputPinStreamType(nPinIndex, pVal);
}

// Direction and value together select what is read: get_OutBits, for instance, passes
// PINDIR_OUTPUT and BitCount. A wrong index returns before the filter is asked and leaves *pVal
// unwritten.
HRESULT CCodecCommonImp::VideoValue(LONG nPinIndex, PIN_DIRECTION direction, CCodecTransformFilter::VideoValue value,
                                    LONG* pVal)
{
    if (nPinIndex != 0)
        return E_INVALIDARG;
    return GuardedCall([&]() { return m_pCodecFilter->PinVideoValue(direction, value, pVal); });
}

STDMETHODIMP CCodecCommonImp::get_InWidth(LONG nPinIndex, LONG* pVal)
{
    return VideoValue(nPinIndex, PINDIR_INPUT, CCodecTransformFilter::VideoValue::Width, pVal);
}

STDMETHODIMP CCodecCommonImp::get_InHeight(LONG nPinIndex, LONG* pVal)
{
    return VideoValue(nPinIndex, PINDIR_INPUT, CCodecTransformFilter::VideoValue::Height, pVal);
}

STDMETHODIMP CCodecCommonImp::get_OutWidth(LONG nPinIndex, LONG* pVal)
{
    return VideoValue(nPinIndex, PINDIR_OUTPUT, CCodecTransformFilter::VideoValue::Width, pVal);
}

STDMETHODIMP CCodecCommonImp::get_OutHeight(LONG nPinIndex, LONG* pVal)
{
    return VideoValue(nPinIndex, PINDIR_OUTPUT, CCodecTransformFilter::VideoValue::Height, pVal);
}

STDMETHODIMP CCodecCommonImp::get_InBits(LONG nPinIndex, LONG* pVal)
{
    return VideoValue(nPinIndex, PINDIR_INPUT, CCodecTransformFilter::VideoValue::BitCount, pVal);
}

STDMETHODIMP CCodecCommonImp::get_OutBits(LONG nPinIndex, LONG* pVal)
{
    return VideoValue(nPinIndex, PINDIR_OUTPUT, CCodecTransformFilter::VideoValue::BitCount, pVal);
}

HRESULT CCodecCommonImp::InputPinsCount(LONG* pVal)
{
    CheckPointer(pVal, E_POINTER);
    *pVal = 1;
    return S_OK;
}

HRESULT CCodecCommonImp::OutputPinsCount(LONG* pVal)
{
    // There is one pin in each direction, so both counts share one implementation.
    return InputPinsCount(pVal);
}

HRESULT CCodecCommonImp::InputPinName(LONG nPinIndex, BSTR* pName)
{
    // On a wrong index *pName is left as the caller had it.
    if (nPinIndex != 0)
        return E_INVALIDARG;
    return m_pCodecFilter->PinName(PINDIR_INPUT, pName);
}

HRESULT CCodecCommonImp::OutputPinName(LONG nPinIndex, BSTR* pName)
{
    if (nPinIndex != 0)
        return E_INVALIDARG;
    return m_pCodecFilter->PinName(PINDIR_OUTPUT, pName);
}

HRESULT CCodecCommonImp::IsKovaInputPinConnected(LONG nPinIndex, VARIANT_BOOL* pVal)
{
    if (nPinIndex != 0)
        return E_INVALIDARG;
    return m_pCodecFilter->IsPinConnected(PINDIR_INPUT, pVal);
}

HRESULT CCodecCommonImp::IsKovaOutputPinConnected(LONG nPinIndex, VARIANT_BOOL* pVal)
{
    if (nPinIndex != 0)
        return E_INVALIDARG;
    return m_pCodecFilter->IsPinConnected(PINDIR_OUTPUT, pVal);
}
