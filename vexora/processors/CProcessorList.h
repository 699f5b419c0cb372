// A processor list of the convert control: the registered processors of one category, the
// processors selected for its graphs, or a compressor list (read from the system like the
// registered list, and open to changes like the selected one). Entries are handed out as the capture lists' entry (name,
// friendly name). Each entry keeps the filter instance bound from its category's listing on the
// first GetFilter, so what a caller sets on that instance before a run is what runs; the instance
// moves with its entry through Insert and RemoveAt and is released with it.
#pragma once

#include <streams.h>

#include <functional>
#include <string>
#include <vector>

#include "CFilterDispatchImpl.h"
#include "ComPtr.h"
#include "VexoraCapture.h"

// What a list that reads the system holds: each entry's name and friendly name.
struct ListedEntry
{
    std::wstring name;
    std::wstring friendlyName;
};
using EntryReader = std::function<std::vector<ListedEntry>()>;

class CProcessorList : public CUnknown, public CFilterDispatchImpl<IVexoraProcessorList, &IID_IVexoraProcessorList>
{
public:
    // The registered list of the category; with NULL, a selected list (empty when built).
    explicit CProcessorList(const GUID* pCategory);
    // A list read by `read` on first use and on Refresh, which also takes Insert and RemoveAt.
    explicit CProcessorList(EntryReader read);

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

    // Empty for a selected list.
    const EntryReader m_read;
    // Whether callers may insert and remove entries.
    const bool m_editable;
    CCritSec m_cs;
    bool m_filled;
    std::vector<Entry> m_entries;
    long m_selected;
};
