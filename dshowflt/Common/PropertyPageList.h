// ISpecifyPropertyPages::GetPages for a filter whose pages are a fixed list of class ids.
#pragma once

#include <streams.h>

#include <initializer_list>

// Fills *pPages (not NULL) with a task-memory copy of the pages, in order. E_OUTOFMEMORY leaves
// no pages.
HRESULT K_ListPropertyPages(CAUUID* pPages, std::initializer_list<CLSID> pages);
