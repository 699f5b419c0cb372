/*
 * Supplies the default answers for a filter's common interface. The name, pin count, pin name and
 * pin connection members pass through GuardedCall to virtual helpers of nearly the same name, so a
 * filter overrides the helper and leaves the interface member alone. The remaining members return
 * E_NOTIMPL directly and leave their output parameters unwritten.
 */
#include "CKDAVCmnImp.h"

// The type information loaded for IDispatch is released by the base class destructor, so nothing
// is left to do here.
CKDAVCmnImp::~CKDAVCmnImp() = default;

// The call inside the lambda is virtual and reaches the filter's override. pName is handed on as
// received, so checking it is up to the override.
STDMETHODIMP CKDAVCmnImp::get_FilterName(BSTR* pName)
{
    return GuardedCall([&]() { return FilterName(pName); });
}

// The settings members have no helper behind them: a filter that stores settings has to override
// the interface member itself.
STDMETHODIMP CKDAVCmnImp::ExportSettings(BSTR)
{
    return E_NOTIMPL;
}

STDMETHODIMP CKDAVCmnImp::ImportSettings(BSTR)
{
    return E_NOTIMPL;
}

STDMETHODIMP CKDAVCmnImp::LoadSettings()
{
    return E_NOTIMPL;
}

STDMETHODIMP CKDAVCmnImp::CommitSettings()
{
    return E_NOTIMPL;
}

STDMETHODIMP CKDAVCmnImp::LoadFromMemory(BYTE*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CKDAVCmnImp::WriteToMemory(BYTE*, LONG*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CKDAVCmnImp::get_FilterState(LONG*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CKDAVCmnImp::get_InputPinsCount(LONG* pVal)
{
    return GuardedCall([&]() { return InputPinsCount(pVal); });
}

STDMETHODIMP CKDAVCmnImp::get_OutputPinsCount(LONG* pVal)
{
    return GuardedCall([&]() { return OutputPinsCount(pVal); });
}

// The index is not checked here; the override decides which values are in range and what to return
// for others.
STDMETHODIMP CKDAVCmnImp::get_InputPinName(LONG nPinIndex, BSTR* pName)
{
    return GuardedCall([&]() { return InputPinName(nPinIndex, pName); });
}

STDMETHODIMP CKDAVCmnImp::get_OutputPinName(LONG nPinIndex, BSTR* pName)
{
    return GuardedCall([&]() { return OutputPinName(nPinIndex, pName); });
}

STDMETHODIMP CKDAVCmnImp::get_IsKovaInputPinConnected(LONG nPinIndex, VARIANT_BOOL* pVal)
{
    return GuardedCall([&]() { return IsKovaInputPinConnected(nPinIndex, pVal); });
}

STDMETHODIMP CKDAVCmnImp::get_IsKovaOutputPinConnected(LONG nPinIndex, VARIANT_BOOL* pVal)
{
    return GuardedCall([&]() { return IsKovaOutputPinConnected(nPinIndex, pVal); });
}

// From here to get_OutSamplesPerSec the stream format members are unanswered, and callers must not
// read *pVal after E_NOTIMPL.
STDMETHODIMP CKDAVCmnImp::get_InputPinStreamType(LONG, LONG*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CKDAVCmnImp::get_OutputPinStreamType(LONG, LONG*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CKDAVCmnImp::get_InWidth(LONG, LONG*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CKDAVCmnImp::get_InHeight(LONG, LONG*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CKDAVCmnImp::get_OutWidth(LONG, LONG*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CKDAVCmnImp::get_OutHeight(LONG, LONG*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CKDAVCmnImp::get_InBits(LONG, LONG*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CKDAVCmnImp::get_OutBits(LONG, LONG*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CKDAVCmnImp::get_InChannels(LONG, LONG*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CKDAVCmnImp::get_OutChannels(LONG, LONG*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CKDAVCmnImp::get_InBitsPerSample(LONG, LONG*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CKDAVCmnImp::get_OutBitsPerSample(LONG, LONG*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CKDAVCmnImp::get_InSamplesPerSec(LONG, LONG*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CKDAVCmnImp::get_OutSamplesPerSec(LONG, LONG*)
{
    return E_NOTIMPL;
}

// The defaults of the helpers begin here. A filter that overrides only some of them still reports
// E_NOTIMPL for the rest.
HRESULT CKDAVCmnImp::FilterName(BSTR*)
{
    return E_NOTIMPL;
}

HRESULT CKDAVCmnImp::InputPinsCount(LONG*)
{
    return E_NOTIMPL;
}

HRESULT CKDAVCmnImp::OutputPinsCount(LONG*)
{
    return E_NOTIMPL;
}

HRESULT CKDAVCmnImp::InputPinName(LONG, BSTR*)
{
    return E_NOTIMPL;
}

HRESULT CKDAVCmnImp::OutputPinName(LONG, BSTR*)
{
    return E_NOTIMPL;
}

HRESULT CKDAVCmnImp::IsKovaInputPinConnected(LONG, VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

HRESULT CKDAVCmnImp::IsKovaOutputPinConnected(LONG, VARIANT_BOOL*)
{
    return E_NOTIMPL;
}
