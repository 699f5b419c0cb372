// Reading and selecting the entries of the toolkit's device, compressor and renderer lists by
// name, in the one calling pattern the models share. A failed call of the list is a
// CVxHRFailedException. The caller keeps its reference to the list.
#pragma once

#include "CString.h"
#include "CStringArray.h"
#include "VexoraCapture.h"

// Fills both arrays, entry by entry, with each named entry's name and its friendly name
// ("Unknown" for an empty one); unnamed entries are left out. Returns how many were added.
int ListEntryNames(IVexoraDeviceList* pList, CStringArray& names, CStringArray& friendlyNames);
BOOL IsEntrySelectedByName(IVexoraDeviceList* pList, const CString& name);
// Selects the named entry unless it already is; none when the name is absent.
void SelectEntryByName(IVexoraDeviceList* pList, const CString& name);
// Selects the named entry, or none when the name is absent.
void SelectEntryOrNone(IVexoraDeviceList* pList, const CString& name);
// The selected entry's name or friendly name; "" when nothing is selected.
CString GetSelectedEntryName(IVexoraDeviceList* pList);
CString GetSelectedEntryFriendlyName(IVexoraDeviceList* pList);
