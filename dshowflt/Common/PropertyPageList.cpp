/*
 * Hands the caller a task-memory array of page ids, with cElems raised only as entries are
 * written.
 */
#include "PropertyPageList.h"

HRESULT K_ListPropertyPages(CAUUID* pPages, std::initializer_list<CLSID> pages)
{
    pPages->cElems = 0;
    pPages->pElems = static_cast<GUID*>(CoTaskMemAlloc(pages.size() * sizeof(GUID)));
    if (pPages->pElems == NULL)
    {
        return E_OUTOFMEMORY;
    }
    for (const CLSID& page : pages)
    {
        pPages->pElems[pPages->cElems++] = page;
    }
    return S_OK;
}
