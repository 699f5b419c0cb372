// Whether a name is a disc: a disc's "VIDEO_TS.IFO", its VIDEO_TS folder, or a folder or drive
// holding "VIDEO_TS\VIDEO_TS.IFO"; every other name (a file, a URL) is no disc. The play graph
// opens a disc through the navigator made here, and the play control hands out its disc object
// over that navigator.
#pragma once

#include <streams.h>

#include <string>

// The disc's VIDEO_TS folder for a disc name; empty for any other name.
std::wstring DiscFolderOf(const std::wstring& name);

// The platform's DVD navigator pointed at the disc, answering IDvdControl2 and IDvdInfo2:
// VFW_E_NOT_FOUND for a name that is no disc, the platform's failure where it has no navigator or
// its navigator cannot take the disc.
HRESULT CreateDvdNavigator(const std::wstring& name, IBaseFilter** ppNavigator);
