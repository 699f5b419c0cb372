// The common base of every filter object for IKMMCommon: the IDispatch part over the
// module's type library, and the members a filter does not answer. The pin and name
// members go to seven helpers that the filter overrides.
#pragma once

#include <streams.h>

#include "CFilterDispatchImpl.h"
#include "KMMCommon.h"

class CKDAVCmnImp : public CFilterDispatchImpl<IKMMCommon, &IID_IKMMCommon>
{
public:
    CKDAVCmnImp() = default;
    ~CKDAVCmnImp() override;

    // IKMMCommon
    STDMETHODIMP get_FilterName(BSTR* pName) override;
    STDMETHODIMP ExportSettings(BSTR FileName) override;
    STDMETHODIMP ImportSettings(BSTR FileName) override;
    STDMETHODIMP LoadSettings() override;
    STDMETHODIMP CommitSettings() override;
    STDMETHODIMP LoadFromMemory(BYTE* pMem) override;
    STDMETHODIMP WriteToMemory(BYTE* pMem, LONG* lSize) override;
    STDMETHODIMP get_FilterState(LONG* pVal) override;
    STDMETHODIMP get_InputPinsCount(LONG* pVal) override;
    STDMETHODIMP get_OutputPinsCount(LONG* pVal) override;
    STDMETHODIMP get_InputPinName(LONG nPinIndex, BSTR* pName) override;
    STDMETHODIMP get_OutputPinName(LONG nPinIndex, BSTR* pName) override;
    STDMETHODIMP get_IsKovaInputPinConnected(LONG nPinIndex, VARIANT_BOOL* pVal) override;
    STDMETHODIMP get_IsKovaOutputPinConnected(LONG nPinIndex, VARIANT_BOOL* pVal) override;
    STDMETHODIMP get_InputPinStreamType(LONG nPinIndex, LONG* pVal) override;
    STDMETHODIMP get_OutputPinStreamType(LONG nPinIndex, LONG* pVal) override;
    STDMETHODIMP get_InWidth(LONG nPinIndex, LONG* pVal) override;
    STDMETHODIMP get_InHeight(LONG nPinIndex, LONG* pVal) override;
    STDMETHODIMP get_OutWidth(LONG nPinIndex, LONG* pVal) override;
    STDMETHODIMP get_OutHeight(LONG nPinIndex, LONG* pVal) override;
    STDMETHODIMP get_InBits(LONG nPinIndex, LONG* pVal) override;
    STDMETHODIMP get_OutBits(LONG nPinIndex, LONG* pVal) override;
    STDMETHODIMP get_InChannels(LONG nPinIndex, LONG* pVal) override;
    STDMETHODIMP get_OutChannels(LONG nPinIndex, LONG* pVal) override;
    STDMETHODIMP get_InBitsPerSample(LONG nPinIndex, LONG* pVal) override;
    STDMETHODIMP get_OutBitsPerSample(LONG nPinIndex, LONG* pVal) override;
    STDMETHODIMP get_InSamplesPerSec(LONG nPinIndex, LONG* pVal) override;
    STDMETHODIMP get_OutSamplesPerSec(LONG nPinIndex, LONG* pVal) override;

    // The helpers behind the pin and name members; E_NOTIMPL unless the filter answers.
    virtual HRESULT FilterName(BSTR* pName);
    virtual HRESULT InputPinsCount(LONG* pVal);
    virtual HRESULT OutputPinsCount(LONG* pVal);
    virtual HRESULT InputPinName(LONG nPinIndex, BSTR* pName);
    virtual HRESULT OutputPinName(LONG nPinIndex, BSTR* pName);
    virtual HRESULT IsKovaInputPinConnected(LONG nPinIndex, VARIANT_BOOL* pVal);
    virtual HRESULT IsKovaOutputPinConnected(LONG nPinIndex, VARIANT_BOOL* pVal);
};
