// One entry of a device, compressor or renderer list, as handed to the caller: a snapshot of
// its name and friendly name.
#pragma once

#include <streams.h>

#include <string>

#include "CFilterDispatchImpl.h"
#include "ReservedMethods.h"
#include "VexoraCapture.h"

class CDeviceEntry : public CUnknown, public CFilterDispatchImpl<IVexoraDeviceEntry, &IID_IVexoraDeviceEntry>
{
public:
    CDeviceEntry(const std::wstring& name, const std::wstring& friendlyName);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    STDMETHODIMP get_Name(BSTR* pName) override;
    STDMETHODIMP get_FriendlyName(BSTR* pName) override;

private:
    const std::wstring m_name;
    const std::wstring m_friendlyName;
};
