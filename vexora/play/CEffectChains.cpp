#include "CEffectChains.h"

#include "CProcessorList.h"
#include "ComObject.h"
#include "ProcessorCategories.h"

namespace {

size_t IndexOf(EffectKind kind)
{
    return kind == EffectKind::Audio ? 0 : 1;
}

} // namespace

HRESULT CEffectChains::Hand(ComPtr<IVexoraProcessorList>& list, const GUID* pCategory, IVexoraProcessorList** ppList)
{
    CheckPointer(ppList, E_POINTER);
    *ppList = NULL;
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
