/*
 * Fills a page set from a filter's own list, or with one given page, in an array from the task
 * allocator.
 */
#include "PropertyPageSets.h"

#include "ComPtr.h"

bool PagesOfFilter(IBaseFilter* pFilter, CAUUID& pages)
{
    pages.cElems = 0;
    pages.pElems = NULL;
    ComPtr<ISpecifyPropertyPages> specify;
    if (pFilter == NULL ||
        FAILED(pFilter->QueryInterface(IID_ISpecifyPropertyPages, reinterpret_cast<void**>(specify.Receive()))) ||
        FAILED(specify->GetPages(&pages)))
    {
        return false;
    }
    // An empty list counts as no pages, and its array is freed here because a false answer leaves
    // the caller nothing to free.
    if (pages.cElems == 0)
    {
        CoTaskMemFree(pages.pElems);
        pages.pElems = NULL;
        return false;
    }
    return true;
}

bool OwnPage(REFCLSID page, CAUUID& pages)
{
    pages.cElems = 0;
    pages.pElems = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID)));
    if (pages.pElems == NULL)
    {
        return false;
    }
    pages.pElems[0] = page;
    pages.cElems = 1;
    return true;
}
