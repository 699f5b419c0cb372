/*
 * Keeps an ordered list of named devices with one selected index, and binds a device's filter when
 * it is first asked for. Entries come from a reader, run on first use and again on Refresh, or
 * from Insert alone when there is no reader. Methods that look at entries take m_cs, then call
 * EnsureFilled, then check the index, since the range is unknown before the fill. Edits move the
 * selection so that it stays on the same entry, and -1 means that none is selected.
 */
#include "CProcessorList.h"

#include "CDeviceEntry.h"
#include "CategoryMonikers.h"
#include "ComObject.h"

namespace {

// The position of an Insert: none given (a missing optional argument or an empty or null
// variant) appends, as does -1; any other value is converted to a long.
HRESULT PositionOf(const VARIANT& position, long* pPosition)
{
    // Tested before the conversion because VariantChangeType would turn an empty variant into 0,
    // which means insert at the front. Other types go through it, so the string "2" becomes 2.
    if (position.vt == VT_EMPTY || position.vt == VT_NULL ||
        (position.vt == VT_ERROR && position.scode == DISP_E_PARAMNOTFOUND))
    {
        *pPosition = -1;
        return S_OK;
    }
    VARIANT value;
    VariantInit(&value);
    const HRESULT hr = VariantChangeType(&value, const_cast<VARIANT*>(&position), 0, VT_I4);
    if (FAILED(hr))
    {
        return hr;
    }
    *pPosition = value.lVal;
    return S_OK;
}

std::wstring TextOf(HRESULT (STDMETHODCALLTYPE IVexoraDeviceEntry::*get)(BSTR*), IVexoraDeviceEntry* pEntry,
                    HRESULT* phr)
{
    BSTR text = NULL;
    *phr = (pEntry->*get)(&text);
    // SysStringLen keeps embedded nulls and spares a scan for the terminator. A getter that leaves
    // no string yields empty text, and SysFreeString accepts NULL.
    std::wstring result = text != NULL ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return result;
}

// Binds the filter a device name names, found in its category's listing (never parsed: see
// ListedMoniker). A name the listing does not hold names no installed filter.
HRESULT FilterFromName(const std::wstring& name, IBaseFilter** ppFilter)
{
    const ComPtr<IMoniker> listed = ListedMoniker(name);
    if (!listed)
    {
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    }
    return listed->BindToObject(NULL, NULL, IID_IBaseFilter, reinterpret_cast<void**>(ppFilter));
}

std::vector<ListedEntry> CategoryEntries(const GUID& category)
{
    std::vector<ListedEntry> entries;
    for (const CategoryMoniker& moniker : EnumerateCategory(category))
    {
        entries.push_back({moniker.displayName, moniker.friendlyName});
    }
    return entries;
}

EntryReader CategoryReader(const GUID* pCategory)
{
    if (pCategory == NULL)
    {
        return EntryReader();
    }
    // The lambda holds its own copy of the GUID, so the caller's pointer need not stay valid until
    // the list is read.
    const GUID category = *pCategory;
    return [category]() { return CategoryEntries(category); };
}

} // namespace

// A category makes a read-only list that is read on first use. A null category makes an editable
// one that starts empty and counts as filled, as it has no reader to run.
CProcessorList::CProcessorList(const GUID* pCategory)
    : CUnknown(TEXT("Vexora processor list"), NULL), m_read(CategoryReader(pCategory)), m_editable(pCategory == NULL),
      m_filled(pCategory == NULL), m_selected(-1)
{
}

CProcessorList::CProcessorList(EntryReader read)
    : CUnknown(TEXT("Vexora processor list"), NULL), m_read(std::move(read)), m_editable(true), m_filled(false),
      m_selected(-1)
{
}

STDMETHODIMP CProcessorList::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IVexoraProcessorList || riid == IID_IDispatch)
    {
        return GetInterface(static_cast<IVexoraProcessorList*>(this), ppv);
    }
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

// Call with m_cs held. m_filled is set last, so if the reader throws, the next call starts over
// and clears what was added.
void CProcessorList::EnsureFilled()
{
    if (m_filled)
    {
        return;
    }
    m_entries.clear();
    for (ListedEntry& listed : m_read())
    {
        Entry entry;
        entry.name = std::move(listed.name);
        entry.friendlyName = std::move(listed.friendlyName);
        m_entries.push_back(std::move(entry));
    }
    m_filled = true;
}

STDMETHODIMP CProcessorList::get_Count(long* pCount)
{
    CheckPointer(pCount, E_POINTER);
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_cs);
        EnsureFilled();
        *pCount = static_cast<long>(m_entries.size());
        return S_OK;
    });
}

STDMETHODIMP CProcessorList::get_Item(long index, IVexoraDeviceEntry** ppEntry)
{
    CheckPointer(ppEntry, E_POINTER);
    *ppEntry = NULL;
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_cs);
        EnsureFilled();
        if (!InRange(index))
        {
            return E_INVALIDARG;
        }
        // The object is built from the entry's two names, so asking twice for one index gives two
        // objects.
        CDeviceEntry* pEntry = NewComObject<CDeviceEntry>(m_entries[index].name, m_entries[index].friendlyName);
        if (pEntry == NULL)
        {
            return E_OUTOFMEMORY;
        }
        *ppEntry = pEntry;
        return S_OK;
    });
}

STDMETHODIMP CProcessorList::get_SelectedIndex(long* pIndex)
{
    CheckPointer(pIndex, E_POINTER);
    CAutoLock lock(&m_cs);
    *pIndex = m_selected;
    return S_OK;
}

STDMETHODIMP CProcessorList::Find(BSTR name, long* pIndex)
{
    CheckPointer(pIndex, E_POINTER);
    return GuardedCall([&]() -> HRESULT {
        const std::wstring wanted = name != NULL ? std::wstring(name, SysStringLen(name)) : std::wstring();
        CAutoLock lock(&m_cs);
        EnsureFilled();
        *pIndex = -1;
        for (size_t i = 0; i < m_entries.size(); i++)
        {
            if (m_entries[i].name == wanted)
            {
                *pIndex = static_cast<long>(i);
                break;
            }
        }
        return S_OK;
    });
}

STDMETHODIMP CProcessorList::Select(long index)
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_cs);
        EnsureFilled();
        // -1 is let through to clear the selection.
        if (index != -1 && !InRange(index))
        {
            return E_INVALIDARG;
        }
        m_selected = index;
        return S_OK;
    });
}

STDMETHODIMP CProcessorList::Refresh()
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_cs);
        // With a reader, this drops inserted and removed entries alike, cached filters and the
        // selection. Without one the list stays as it is, since its contents could not be read
        // back.
        if (m_read)
        {
            m_filled = false;
            m_selected = -1;
            EnsureFilled();
        }
        return S_OK;
    });
}

STDMETHODIMP CProcessorList::Insert(IVexoraDeviceEntry* pEntry, VARIANT position)
{
    CheckPointer(pEntry, E_POINTER);
    if (!m_editable)
    {
        return E_ACCESSDENIED;
    }
    return GuardedCall([&]() -> HRESULT {
        long at = -1;
        HRESULT hr = PositionOf(position, &at);
        if (FAILED(hr))
        {
            return hr;
        }
        Entry entry;
        // Both names are read before the lock is taken, so the caller's object does not run its
        // getters under m_cs.
        entry.name = TextOf(&IVexoraDeviceEntry::get_Name, pEntry, &hr);
        if (FAILED(hr))
        {
            return hr;
        }
        entry.friendlyName = TextOf(&IVexoraDeviceEntry::get_FriendlyName, pEntry, &hr);
        if (FAILED(hr))
        {
            return hr;
        }
        CAutoLock lock(&m_cs);
        EnsureFilled();
        if (at == -1)
        {
            at = static_cast<long>(m_entries.size());
        }
        // With three entries, 0 to 3 are valid and 3 appends. Negative positions other than -1 end
        // here.
        if (at < 0 || static_cast<size_t>(at) > m_entries.size())
        {
            return E_INVALIDARG;
        }
        m_entries.insert(m_entries.begin() + at, std::move(entry));
        // With entry 1 selected, inserting at 1 moves the selection to 2, and inserting at 2
        // leaves it. A selection of -1 stays, because at is not negative here.
        if (m_selected >= at)
        {
            m_selected++;
        }
        return S_OK;
    });
}

STDMETHODIMP CProcessorList::RemoveAt(long index)
{
    if (!m_editable)
    {
        return E_ACCESSDENIED;
    }
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_cs);
        EnsureFilled();
        if (!InRange(index))
        {
            return E_INVALIDARG;
        }
        m_entries.erase(m_entries.begin() + index);
        // With entry 2 selected, removing 0 makes it 1, and removing 2 itself leaves none
        // selected.
        if (m_selected == index)
        {
            m_selected = -1;
        }
        else if (m_selected > index)
        {
            m_selected--;
        }
        return S_OK;
    });
}

STDMETHODIMP CProcessorList::RemoveAll()
{
    if (!m_editable)
    {
        return E_ACCESSDENIED;
    }
    return GuardedCall([&]() -> HRESULT {
        // Declared outside the locked block, so the old entries and the filters they hold are
        // destroyed after the lock is given up. Setting m_filled keeps a list not yet read from
        // being filled by the next call; Refresh still reads it again.
        std::vector<Entry> removed;
        {
            CAutoLock lock(&m_cs);
            removed.swap(m_entries);
            m_filled = true;
            m_selected = -1;
        }
        return S_OK;
    });
}

HRESULT CProcessorList::GetFilter(LONG index, IBaseFilter** ppFilter)
{
    CheckPointer(ppFilter, E_POINTER);
    *ppFilter = NULL;
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_cs);
        EnsureFilled();
        if (!InRange(index))
        {
            return E_INVALIDARG;
        }
        // The filter is bound once and kept in the entry, so later calls return the same instance.
        // A failed bind is reported and tried again on the next call. AddRef gives the caller a
        // reference apart from the one the list keeps.
        Entry& entry = m_entries[index];
        if (!entry.filter)
        {
            const HRESULT hr = FilterFromName(entry.name, entry.filter.Receive());
            if (FAILED(hr))
            {
                return hr;
            }
        }
        *ppFilter = entry.filter.Get();
        (*ppFilter)->AddRef();
        return S_OK;
    });
}
