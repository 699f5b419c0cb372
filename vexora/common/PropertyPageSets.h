// The sets of property pages the toolkit's controls show in their frame: the pages a filter
// names, or one page of the toolkit's own. Each set is in task memory, as a filter hands out
// its pages; the caller frees `pElems` with CoTaskMemFree whatever the answer.
#pragma once

#include <streams.h>

// The pages a filter offers; false (and nothing to free) when it is null or offers none.
bool PagesOfFilter(IBaseFilter* pFilter, CAUUID& pages);

// One page of the toolkit's own; false when there is no memory for it.
bool OwnPage(REFCLSID page, CAUUID& pages);
