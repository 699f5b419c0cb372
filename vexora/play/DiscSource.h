// Whether a name is a disc: a disc's "VIDEO_TS.IFO", its VIDEO_TS folder, or a folder or drive
// holding "VIDEO_TS\VIDEO_TS.IFO"; every other name (a file, a URL) is no disc. The play control
// does not use these yet: it opens every name, a disc too, through its own graph, and it has no
// DVD object (get_Dvd answers E_NOINTERFACE).
#pragma once

#include <streams.h>

#include <string>

// The disc's VIDEO_TS folder for a disc name; empty for any other name.
std::wstring DiscFolderOf(const std::wstring& name);

// The platform's DVD navigator pointed at the disc, answering IDvdControl2 and IDvdInfo2:
// VFW_E_NOT_FOUND for a name that is no disc, the platform's failure where it has no navigator or
// its navigator cannot take the disc.
HRESULT CreateDvdNavigator(const std::wstring& name, IBaseFilter** ppNavigator);
