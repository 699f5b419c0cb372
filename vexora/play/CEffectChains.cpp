/*
 * Makes each processor list on first request and turns an effect number into a filter. Registered
 * and Selected pick a slot and pass it to Hand, which fills it once under the lock and reuses it
 * afterwards. EffectFilter gets its list through Selected, then asks it for the filter.
 */
#include "CEffectChains.h"

#include "CProcessorList.h"
#include "ComObject.h"
#include "ProcessorCategories.h"
#include "VexoraValues.h"

namespace {

// Sound numbers run from 256 to 511 and picture numbers from 512 to 767, so the ranges touch
// without overlapping.
const long kEffectsOfAKind = 256;

size_t IndexOf(EffectKind kind)
{
    return kind == EffectKind::Audio ? 0 : 1;
}

} // namespace

HRESULT CEffectChains::Hand(ComPtr<IVexoraProcessorList>& list, const GUID* pCategory, IVexoraProcessorList** ppList)
{
    CheckPointer(ppList, E_POINTER);
    *ppList = NULL;
    // Test and creation share one lock, so concurrent first calls get the same list.
    CAutoLock lock(&m_cs);
    if (!list)
    {
        CProcessorList* pList = NewComObject<CProcessorList>(pCategory);
        if (pList == NULL)
        {
            return E_OUTOFMEMORY;
        }
        *list.Receive() = pList;
    }
    return list.CopyTo(ppList);
}

HRESULT CEffectChains::Registered(EffectKind kind, IVexoraProcessorList** ppList)
{
    const GUID* pCategory =
        kind == EffectKind::Audio ? &CLSID_VexoraAudioProcessorCategory : &CLSID_VexoraVideoProcessorCategory;
    return Hand(m_registered[IndexOf(kind)], pCategory, ppList);
}

HRESULT CEffectChains::Selected(EffectKind kind, IVexoraProcessorList** ppList)
{
    return Hand(m_selected[IndexOf(kind)], NULL, ppList);
}

CProcessorList* CEffectChains::AsProcessorList(IVexoraProcessorList* pList)
{
    // The cast is unchecked, so it holds only for lists that Hand created.
    return static_cast<CProcessorList*>(pList);
}

HRESULT CEffectChains::EffectFilter(long kind, IUnknown** ppFilter)
{
    CheckPointer(ppFilter, E_POINTER);
    *ppFilter = NULL;
    const bool audio = kind >= VexoraFirstAudioEffect && kind < VexoraFirstAudioEffect + kEffectsOfAKind;
    const bool video = kind >= VexoraFirstVideoEffect && kind < VexoraFirstVideoEffect + kEffectsOfAKind;
    if (!audio && !video)
    {
        return E_INVALIDARG;
    }
    ComPtr<IVexoraProcessorList> list;
    HRESULT hr = Selected(audio ? EffectKind::Audio : EffectKind::Video, list.Receive());
    ComPtr<IBaseFilter> filter;
    if (SUCCEEDED(hr))
    {
        // Kind 514 asks the picture chain for index 2.
        hr = AsProcessorList(list.Get())
                 ->GetFilter(kind - (audio ? VexoraFirstAudioEffect : VexoraFirstVideoEffect), filter.Receive());
    }
    if (FAILED(hr))
    {
        return hr;
    }
    return filter->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(ppFilter));
}
