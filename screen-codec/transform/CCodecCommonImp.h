// The IKMMCommon answers that both codec filters share: the graph state and
// the introspection of their one input and one output pin (index 0 only).
// The filter answers the name and the settings members itself.
#pragma once

#include "CCodecTransformFilter.h"
#include "CKDAVCmnImp.h"

class CCodecCommonImp : public CKDAVCmnImp
{
public:
    explicit CCodecCommonImp(CCodecTransformFilter* pFilter);

    STDMETHODIMP get_FilterState(LONG* pVal) override;
    STDMETHODIMP get_InputPinStreamType(LONG nPinIndex, LONG* pVal) override;
    STDMETHODIMP get_OutputPinStreamType(LONG nPinIndex, LONG* pVal) override;
    STDMETHODIMP get_InWidth(LONG nPinIndex, LONG* pVal) override;
    STDMETHODIMP get_InHeight(LONG nPinIndex, LONG* pVal) override;
    STDMETHODIMP get_OutWidth(LONG nPinIndex, LONG* pVal) override;
    STDMETHODIMP get_OutHeight(LONG nPinIndex, LONG* pVal) override;
    STDMETHODIMP get_InBits(LONG nPinIndex, LONG* pVal) override;
    STDMETHODIMP get_OutBits(LONG nPinIndex, LONG* pVal) override;

    HRESULT InputPinsCount(LONG* pVal) override;
    HRESULT OutputPinsCount(LONG* pVal) override;
    HRESULT InputPinName(LONG nPinIndex, BSTR* pName) override;
    HRESULT OutputPinName(LONG nPinIndex, BSTR* pName) override;
    HRESULT IsKovaInputPinConnected(LONG nPinIndex, VARIANT_BOOL* pVal) override;
    HRESULT IsKovaOutputPinConnected(LONG nPinIndex, VARIANT_BOOL* pVal) override;

private:
    HRESULT VideoValue(LONG nPinIndex, PIN_DIRECTION direction, CCodecTransformFilter::VideoValue value, LONG* pVal);

    CCodecTransformFilter* m_pCodecFilter;
};
