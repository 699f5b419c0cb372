/*
 * Answers questions about compressors from values the test sets directly. Count, items and
 * selection come from the list's public fields, and the control hands out pointers to its two
 * member lists, so a selection made through the interface is at once visible to the test and to
 * HasPropertyPage.
 */
#include "ScriptedConvertControl.h"

HRESULT ScriptedProcessorList::get_Count(long* pCount)
{
    if (!pCount)
        return E_POINTER;
    *pCount = static_cast<long>(entries.size());
    return S_OK;
}

HRESULT ScriptedProcessorList::get_Item(long index, IVexoraDeviceEntry** ppEntry)
{
    if (!ppEntry)
        return E_POINTER;
    *ppEntry = nullptr;
    if (index < 0 || static_cast<size_t>(index) >= entries.size())
        return E_INVALIDARG;
    // A deque leaves its elements in place when one is added at the end, so entries handed out
    // earlier stay valid.
    m_handedOut.emplace_back(entries[index].first, entries[index].second);
    return m_handedOut.back().QueryInterface(IID_IVexoraDeviceEntry, reinterpret_cast<void**>(ppEntry));
}

HRESULT ScriptedProcessorList::get_SelectedIndex(long* pIndex)
{
    if (!pIndex)
        return E_POINTER;
    *pIndex = selected;
    return S_OK;
}

HRESULT ScriptedProcessorList::Select(long index)
{
    // -1 is accepted and clears the selection.
    if (index < -1 || index >= static_cast<long>(entries.size()))
        return E_INVALIDARG;
    selected = index;
    return S_OK;
}

HRESULT ScriptedConvertControl::get_VideoCompressors(IVexoraProcessorList** ppList)
{
    if (!ppList)
        return E_POINTER;
    *ppList = &videoCompressors;
    return S_OK;
}

HRESULT ScriptedConvertControl::get_AudioCompressors(IVexoraProcessorList** ppList)
{
    if (!ppList)
        return E_POINTER;
    *ppList = &audioCompressors;
    return S_OK;
}

HRESULT ScriptedConvertControl::HasPropertyPage(long kind, VARIANT_BOOL* pHas)
{
    if (!pHas)
        return E_POINTER;
    const ScriptedProcessorList& list = kind == 0 ? videoCompressors : audioCompressors;
    *pHas = list.selected >= 0 ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}
