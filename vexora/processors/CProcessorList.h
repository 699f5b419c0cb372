// A processor list of the convert control: the registered processors of one category, or the
// processors selected for its graphs. Entries are handed out as the capture lists' entry (name,
// friendly name). Each entry keeps the filter instance made from its moniker name on the first
// GetFilter, so what a caller sets on that instance before a run is what runs; the instance
// moves with its entry through Insert and RemoveAt and is released with it.
#pragma once

#include <streams.h>

#include <string>
#include <vector>

#include "CFilterDispatchImpl.h"
#include "ComPtr.h"
#include "VexoraCapture.h"

class CProcessorList : public CUnknown, public CFilterDispatchImpl<IVexoraProcessorList, &IID_IVexoraProcessorList>
{
public:
    // The registered list of the category; with NULL, a selected list (empty when built).
    explicit CProcessorList(const GUID* pCategory);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    STDMETHODIMP get_Count(long* pCount) override;
    STDMETHODIMP get_Item(long index, IVexoraDeviceEntry** ppEntry) override;
    STDMETHODIMP get_SelectedIndex(long* pIndex) override;
    STDMETHODIMP Find(BSTR name, long* pIndex) override;
    STDMETHODIMP Select(long index) override;
    STDMETHODIMP Refresh() override;
    STDMETHODIMP Insert(IVexoraDeviceEntry* pEntry, VARIANT position) override;
    STDMETHODIMP RemoveAt(long index) override;
    STDMETHODIMP RemoveAll() override;

    // The filter of entry index with a reference for the caller: made from the entry's moniker
    // name on the first ask, the same instance afterwards.
    HRESULT GetFilter(LONG index, IBaseFilter** ppFilter);

private:
    struct Entry
    {
        std::wstring name;
        std::wstring friendlyName;
        ComPtr<IBaseFilter> filter;
    };

    // Under the lock: reads the category the first time a registered list is asked.
    void EnsureFilled();
    bool InRange(long index) const { return index >= 0 && static_cast<size_t>(index) < m_entries.size(); }

    const GUID* const m_pCategory;
    CCritSec m_cs;
    bool m_filled;
    std::vector<Entry> m_entries;
    long m_selected;
};
