/*
 * Lists the renderers of one device category and makes the chosen one on request. The category is
 * read once, by the first call that needs the entries, and indexes refer to that stored list from
 * then on. Select records an index that CreateSelectedRenderer later turns into a filter. One lock
 * guards the entries and the choice, and GuardedCall wraps the methods that do more than copy a
 * value.
 */
#include "CRendererList.h"

#include "CDeviceEntry.h"
#include "ComObject.h"

CRendererList::CRendererList(REFCLSID category, REFCLSID defaultRenderer)
    : CUnknown(TEXT("Vexora renderer list"), NULL), m_category(category), m_defaultRenderer(defaultRenderer),
      m_filled(false), m_selected(-1)
{
}

CRendererList* CRendererList::NewAudioList()
{
    return NewComObject<CRendererList>(CLSID_AudioRendererCategory, CLSID_DSoundRender);
}

CRendererList* CRendererList::NewMidiList()
{
    return NewComObject<CRendererList>(CLSID_MidiRendererCategory, CLSID_AVIMIDIRender);
}

STDMETHODIMP CRendererList::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IVexoraRendererList || riid == IID_IDispatch)
    {
        return GetInterface(static_cast<IVexoraRendererList*>(this), ppv);
    }
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

void CRendererList::EnsureFilled()
{
    // A separate flag, not an empty list, marks the reading as done, so a category without entries
    // is not read again. It is set after the reading: if that throws, the next call tries again.
    if (!m_filled)
    {
        m_entries = EnumerateCategory(m_category);
        m_filled = true;
    }
}

STDMETHODIMP CRendererList::get_Count(long* pCount)
{
    CheckPointer(pCount, E_POINTER);
    *pCount = 0;
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_cs);
        EnsureFilled();
        *pCount = static_cast<long>(m_entries.size());
        return S_OK;
    });
}

STDMETHODIMP CRendererList::get_Item(long index, IVexoraDeviceEntry** ppEntry)
{
    CheckPointer(ppEntry, E_POINTER);
    *ppEntry = NULL;
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_cs);
        EnsureFilled();
        // With three entries, 0 to 2 pass; -1, which Select accepts, names no entry here.
        if (index < 0 || index >= static_cast<long>(m_entries.size()))
        {
            return E_INVALIDARG;
        }
        const CategoryMoniker& entry = m_entries[index];
        CDeviceEntry* pEntry = NewComObject<CDeviceEntry>(entry.displayName, entry.friendlyName);
        if (pEntry == NULL)
        {
            return E_OUTOFMEMORY;
        }
        *ppEntry = pEntry;
        return S_OK;
    });
}

STDMETHODIMP CRendererList::get_SelectedIndex(long* pIndex)
{
    CheckPointer(pIndex, E_POINTER);
    CAutoLock lock(&m_cs);
    *pIndex = m_selected;
    return S_OK;
}

STDMETHODIMP CRendererList::Select(long index)
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_cs);
        EnsureFilled();
        // With three entries, -1 to 2 pass. A refused index leaves the earlier choice in place.
        if (index < -1 || index >= static_cast<long>(m_entries.size()))
        {
            return E_INVALIDARG;
        }
        m_selected = index;
        return S_OK;
    });
}

HRESULT CRendererList::CreateSelectedRenderer(IBaseFilter** ppFilter)
{
    CheckPointer(ppFilter, E_POINTER);
    *ppFilter = NULL;
    return GuardedCall([&]() -> HRESULT {
        ComPtr<IMoniker> moniker;
        {
            CAutoLock lock(&m_cs);
            if (m_selected >= 0)
            {
                // The index needs no check: Select filled the list before it accepted the index,
                // and the list is not read again. The moniker is held in a local pointer, so it
                // can be used after the lock is released.
                moniker = m_entries[m_selected].moniker;
            }
        }
        // Binding may take long (the device opens): outside the lock.
        if (!moniker)
        {
            return CoCreateInstance(m_defaultRenderer, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                    reinterpret_cast<void**>(ppFilter));
        }
        return moniker->BindToObject(NULL, NULL, IID_IBaseFilter, reinterpret_cast<void**>(ppFilter));
    });
}
