// A device, compressor or renderer list of the capture control. Entries are read from the
// system when first asked for and on Refresh; selecting one asks the control to take it. The
// control detaches the list when it goes; a detached list keeps its entries and refuses
// selection.
#pragma once

#include <streams.h>

#include <vector>

#include "CFilterDispatchImpl.h"
#include "IDeviceSelector.h"
#include "ReservedMethods.h"
#include "VexoraCapture.h"

class CDeviceList : public CUnknown, public CFilterDispatchImpl<IVexoraDeviceList, &IID_IVexoraDeviceList>
{
public:
    CDeviceList(DeviceKind kind, IDeviceSelector* pSelector);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    STDMETHODIMP get_Count(long* pCount) override;
    STDMETHODIMP get_Item(long index, IVexoraDeviceEntry** ppEntry) override;
    VEXORA_RESERVED(9)
    STDMETHODIMP get_SelectedIndex(long* pIndex) override;
    STDMETHODIMP Select(long index) override;
    STDMETHODIMP Find(BSTR name, long* pIndex) override;
    STDMETHODIMP Refresh() override;

    void Detach();
    // The selected entry's record; false when none is selected.
    bool SelectedRecord(DeviceRecord& record);
    // Forgets the selection without asking the control (it has let the device go itself).
    void ClearSelection();

private:
    void EnsureFilled();
    long IndexOf(const std::wstring& name) const;

    const DeviceKind m_kind;
    CCritSec m_cs;
    IDeviceSelector* m_pSelector;
    bool m_filled;
    std::vector<DeviceRecord> m_records;
    long m_selected;
};
