/*
 * Caches the devices of one kind and remembers which one the control has taken. Calls that need
 * entries fill the cache on first use; a refresh reads the system again and carries the selection
 * over by name, because positions can shift between two enumerations. One critical section guards
 * the records, the selected index and the selector pointer, and it is let go before the selector
 * is called.
 */
#include "CDeviceList.h"

#include "CDeviceEntry.h"
#include "ComObject.h"

CDeviceList::CDeviceList(DeviceKind kind, IDeviceSelector* pSelector)
    : CUnknown(TEXT("Vexora device list"), NULL), m_kind(kind), m_pSelector(pSelector), m_filled(false), m_selected(-1)
{
}

STDMETHODIMP CDeviceList::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IVexoraDeviceList || riid == IID_IDispatch)
    {
        return GetInterface(static_cast<IVexoraDeviceList*>(this), ppv);
    }
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

void CDeviceList::EnsureFilled()
{
    // The caller holds m_cs. An empty result counts as filled too, so a system without devices is
    // not enumerated again at each call; if the enumeration throws, the flag stays false and the
    // next call tries again.
    if (!m_filled)
    {
        m_records = EnumerateDevices(m_kind);
        m_filled = true;
    }
}

// The first match wins when two records share a name.
long CDeviceList::IndexOf(const std::wstring& name) const
{
    for (size_t i = 0; i < m_records.size(); ++i)
    {
        if (m_records[i].name == name)
        {
            return static_cast<long>(i);
        }
    }
    return -1;
}

STDMETHODIMP CDeviceList::get_Count(long* pCount)
{
    CheckPointer(pCount, E_POINTER);
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_cs);
        EnsureFilled();
        *pCount = static_cast<long>(m_records.size());
        return S_OK;
    });
}

STDMETHODIMP CDeviceList::get_Item(long index, IVexoraDeviceEntry** ppEntry)
{
    CheckPointer(ppEntry, E_POINTER);
    *ppEntry = NULL;
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_cs);
        EnsureFilled();
        if (index < 0 || index >= static_cast<long>(m_records.size()))
        {
            return E_INVALIDARG;
        }
        CDeviceEntry* pEntry = NewComObject<CDeviceEntry>(m_records[index].name, m_records[index].friendlyName);
        if (pEntry == NULL)
        {
            return E_OUTOFMEMORY;
        }
        *ppEntry = pEntry;
        return S_OK;
    });
}

STDMETHODIMP CDeviceList::get_SelectedIndex(long* pIndex)
{
    CheckPointer(pIndex, E_POINTER);
    CAutoLock lock(&m_cs);
    *pIndex = m_selected;
    return S_OK;
}

STDMETHODIMP CDeviceList::Select(long index)
{
    return GuardedCall([&]() -> HRESULT {
        DeviceRecord record;
        IDeviceSelector* pSelector;
        {
            CAutoLock lock(&m_cs);
            EnsureFilled();
            // -1 is a valid request and means no device: with three records, -1 to 2 pass and 3 is
            // refused.
            if (index < -1 || index >= static_cast<long>(m_records.size()))
            {
                return E_INVALIDARG;
            }
            if (index >= 0)
            {
                // Copied out, because a refresh may replace the vector while the selector works
                // without the lock.
                record = m_records[index];
            }
            pSelector = m_pSelector;
        }
        if (pSelector == NULL)
        {
            return E_UNEXPECTED;
        }
        // The control binds outside the list's lock: binding may take long, and the control
        // never calls back into a list while it holds its own lock.
        const HRESULT hr = pSelector->SelectDevice(m_kind, index >= 0 ? &record : NULL);
        CAutoLock lock(&m_cs);
        if (SUCCEEDED(hr))
        {
            // The position is looked up again, since a refresh may have run during the call: a
            // device chosen at 2 may now stand at 1, or be gone and give -1.
            m_selected = index >= 0 ? IndexOf(record.name) : -1;
        }
        return hr;
    });
}

// A name that is not found is a success with -1. A null BSTR is looked up as an empty name.
STDMETHODIMP CDeviceList::Find(BSTR name, long* pIndex)
{
    CheckPointer(pIndex, E_POINTER);
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_cs);
        EnsureFilled();
        *pIndex = IndexOf(name != NULL ? std::wstring(name, SysStringLen(name)) : std::wstring());
        return S_OK;
    });
}

STDMETHODIMP CDeviceList::Refresh()
{
    return GuardedCall([&]() -> HRESULT {
        std::wstring selectedName;
        IDeviceSelector* pSelector;
        bool lost;
        {
            CAutoLock lock(&m_cs);
            if (m_selected >= 0)
            {
                // Must be read before the records are replaced, as the old index says nothing
                // about the new list.
                selectedName = m_records[m_selected].name;
            }
            m_records = EnumerateDevices(m_kind);
            m_filled = true;
            const bool hadSelection = m_selected >= 0;
            m_selected = hadSelection ? IndexOf(selectedName) : -1;
            lost = hadSelection && m_selected < 0;
            pSelector = m_pSelector;
        }
        // A selected entry that is gone is let go.
        if (lost && pSelector != NULL)
        {
            return pSelector->SelectDevice(m_kind, NULL);
        }
        return S_OK;
    });
}

void CDeviceList::Detach()
{
    CAutoLock lock(&m_cs);
    m_pSelector = NULL;
}

bool CDeviceList::SelectedRecord(DeviceRecord& record)
{
    CAutoLock lock(&m_cs);
    if (m_selected < 0)
    {
        return false;
    }
    // No range check is needed: m_selected is set to -1 or to a result of IndexOf, and a refresh
    // replaces records and index under one lock.
    record = m_records[m_selected];
    return true;
}

void CDeviceList::ClearSelection()
{
    CAutoLock lock(&m_cs);
    m_selected = -1;
}
