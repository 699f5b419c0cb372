// Class identifiers of the module's pages (the filter's own class id, CLSID_Torvex, and the
// interface identifiers come from the type library).
#pragma once

#include <windows.h>

extern const CLSID CLSID_ScrCapPropertyPage;
extern const CLSID CLSID_ScrCapAboutPage;
