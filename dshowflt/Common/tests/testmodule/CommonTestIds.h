// Identities of the filter-common test module. The source's class id (CLSID_TestCommonSource)
// and the library's (LIBID_KovaTestFiltersLib) come from its type library.
#pragma once

#include <streams.h>

#include "CommonTestFilters.h"

// {8D3A0005-...}: the module's About page.
extern const CLSID CLSID_TestAboutPage;
// Categories the module's source is registered in: {...0020} listed under the source's class id,
// {...0021} listed by name with its pins, {...0022} never listed.
extern const CLSID CLSID_TestListedCategory;
extern const CLSID CLSID_TestPinsCategory;
extern const CLSID CLSID_TestKeptOutCategory;
